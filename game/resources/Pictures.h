// Resource ids of the game's pictures, by role.
#pragma once

#include <array>

namespace gv::pic {

constexpr int kIcon = 128;
constexpr int kFloor = 154;
constexpr int kFood = 155;
// Barrier pictures for cell values 1..9 (7, 8 and 9 borrow the next pictures of the table).
constexpr std::array<int, 10> kBarrier{0, 164, 165, 166, 193, 191, 190, 214, 213, 157};
constexpr int kWallVertical = 213;    // 16 x 480
constexpr int kWallHorizontal = 214;  // 640 x 16
// Gate tiles for no worm and worms 1..4.
constexpr std::array<int, 5> kGate{260, 311, 312, 313, 310};
constexpr int kHiddenGameA = 259, kHiddenGameB = 260;

// Worm picture sets in slot order: heads right, left, up, down; middle vertical, horizontal;
// tails right, left, up, down; body vertical, horizontal.
using WormSet = std::array<int, 12>;
constexpr WormSet kGreenSet{144, 143, 145, 142, 146, 147, 152, 151, 153, 150, 148, 149};
constexpr WormSet kOrangeSet{196, 195, 197, 205, 198, 199, 204, 203, 194, 202, 200, 201};
constexpr WormSet kBlueSet{217, 216, 218, 226, 219, 220, 225, 224, 215, 223, 221, 222};
constexpr WormSet kRedSet{229, 228, 230, 238, 231, 232, 237, 236, 227, 235, 233, 234};
constexpr WormSet kGreySet{241, 240, 242, 250, 243, 244, 249, 248, 239, 247, 245, 246};
constexpr WormSet kYellowSet{179, 178, 180, 188, 181, 182, 187, 186, 177, 185, 183, 184};

// The worm markings (a preference): the four worms' sets and gate tiles with a pattern of each
// worm's own over its colour (stripes green, dots orange, rings blue, red plain), under the plain
// pictures' ids plus kMarkedOffset.
constexpr int kMarkedOffset = 1000;
constexpr std::array<const WormSet*, 4> kMarkedSets{&kGreenSet, &kOrangeSet, &kBlueSet, &kRedSet};
// A shielded worm and a corpse keep their worm's pattern: the yellow and grey sets are marked
// once for each worm k (0..3, its place in kMarkedSets), under the plain ids plus
// kMarkedOffset * (2 + k).
constexpr int MarkedSharedPicture(int id, int k) { return kMarkedOffset * (2 + k) + id; }

// Insect pictures by kind (1 ladybug, 2 ant, 3 fly) and facing 1..8; set A while `frame` is set.
constexpr std::array<std::array<int, 9>, 4> kInsectA{{
    {},
    {0, 275, 263, 267, 272, 270, 274, 308, 265},
    {0, 307, 278, 282, 288, 286, 290, 284, 280},
    {0, 306, 293, 297, 303, 301, 305, 299, 295},
}};
constexpr std::array<std::array<int, 9>, 4> kInsectB{{
    {},
    {0, 262, 264, 268, 273, 271, 261, 269, 266},
    {0, 277, 279, 283, 289, 287, 276, 285, 281},
    {0, 292, 294, 298, 304, 302, 291, 300, 296},
}};

// Picture screens.
constexpr int kSplash = 157;      // 350 x 150
constexpr int kGetReady = 169;    // 236 x 136
constexpr int kTitle = 171;       // 236 x 136, "G O R L I D S   V R A K K A"
constexpr int kFatality = 163;    // 236 x 136, "Fatality"
constexpr int kMainMenu = 161;    // 350 x 293
constexpr int kNetOrLocal = 251;  // 316 x 190

// The picture screens with worms in them have marked forms as well (the Fatality's grey corpse
// has none).
constexpr std::array<int, 5> kMarkedScreens{kSplash, kMainMenu, kGetReady, kTitle, kNetOrLocal};

}  // namespace gv::pic
