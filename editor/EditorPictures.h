// The editor's pictures by resource id ("/gorlids/editor/<id>.png" in the program's bundle).
#pragma once

#include <array>

namespace gvedit::pic {

// Barrier pictures for the cell values 1..6, in this order (index 0 is unused).
constexpr std::array<int, 7> kBarrier{0, 146, 142, 143, 144, 145, 141};
constexpr int kFloor = 136;
constexpr int kBorderVertical = 149;    // 16 x 480: left and right border of the normal arena
constexpr int kBorderHorizontal = 147;  // 640 x 16: top and bottom border of the normal arena
constexpr int kMarkerWorm1 = 133;       // 96 x 16, start cell at the left, heading right
constexpr int kMarkerWorm2 = 134;       // 96 x 16, start cell at the right, heading left
constexpr int kMarkerWorm3 = 132;       // 16 x 96, start cell at the bottom, heading up
constexpr int kMarkerWorm4 = 135;       // 16 x 96, start cell at the top, heading down
constexpr int kTitle = 140;             // 175 x 200, shown while no level is open
constexpr int kOddValue = 150;          // a cell value no barrier picture belongs to
constexpr int kOutside = 151;           // a large arena's cell below the game's view, dimmed
constexpr int kIcon = 128;              // the program icon (also 128-32 and 128-16)

}  // namespace gvedit::pic
