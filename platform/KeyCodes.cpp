// The keycode table: one row per physical key of a PC keyboard, by X11/evdev keycode.
#include "platform/KeyCodes.h"

#include <array>

namespace gv::vk {
namespace {

struct Row {
  unsigned keycode;
  int vk;
};

// Letters and digits by their place on a US board: keycode 38 is the key left of the home row's
// second key, "A" on QWERTY and "Q" on AZERTY, and it is VK 'A' on all of them.
constexpr Row kRows[] = {
    {9, kEscape},
    {10, '1'},
    {11, '2'},
    {12, '3'},
    {13, '4'},
    {14, '5'},
    {15, '6'},
    {16, '7'},
    {17, '8'},
    {18, '9'},
    {19, '0'},
    {20, 189 /* minus */},
    {21, 187 /* equals */},
    {22, kBack},
    {23, kTab},
    {24, 'Q'},
    {25, 'W'},
    {26, 'E'},
    {27, 'R'},
    {28, 'T'},
    {29, 'Y'},
    {30, 'U'},
    {31, 'I'},
    {32, 'O'},
    {33, 'P'},
    {34, 219 /* [ */},
    {35, 221 /* ] */},
    {36, kReturn},
    {37, kControl},
    {38, 'A'},
    {39, 'S'},
    {40, 'D'},
    {41, 'F'},
    {42, 'G'},
    {43, 'H'},
    {44, 'J'},
    {45, 'K'},
    {46, 'L'},
    {47, 186 /* ; */},
    {48, 222 /* ' */},
    {49, 192 /* ` */},
    {50, kShift},
    {51, 220 /* \ */},
    {52, 'Z'},
    {53, 'X'},
    {54, 'C'},
    {55, 'V'},
    {56, 'B'},
    {57, 'N'},
    {58, 'M'},
    {59, 188 /* , */},
    {60, 190 /* . */},
    {61, 191 /* / */},
    {62, kShift},
    {63, kMultiply},
    {64, kMenu},
    {65, kSpace},
    {66, kCapital},
    {67, kF1},
    {68, kF2},
    {69, kF3},
    {70, kF4},
    {71, kF1 + 4},
    {72, kF1 + 5},
    {73, kF1 + 6},
    {74, kF1 + 7},
    {75, kF1 + 8},
    {76, kF1 + 9},
    {77, kNumLock},
    {78, kScroll},
    // The keypad: the same code with Num Lock on or off.
    {79, kNumpad0 + 7},
    {80, kNumpad0 + 8},
    {81, kNumpad0 + 9},
    {82, kSubtract},
    {83, kNumpad0 + 4},
    {84, kNumpad0 + 5},
    {85, kNumpad0 + 6},
    {86, kAdd},
    {87, kNumpad0 + 1},
    {88, kNumpad0 + 2},
    {89, kNumpad0 + 3},
    {90, kNumpad0 + 0},
    {91, kDecimal},
    {94, 226 /* the extra key left of Z on ISO boards */},
    {95, kF1 + 10},
    {96, kF1 + 11},
    {104, kReturn},
    {105, kControl},
    {106, kDivide},
    {107, kSnapshot},
    {108, kMenu},
    {110, kHome},
    {111, kUp},
    {112, kPrior},
    {113, kLeft},
    {114, kRight},
    {115, kEnd},
    {116, kDown},
    {117, kNext},
    {118, kInsert},
    {119, kDelete},
    {127, kPause},
    {133, kLWin},
    {134, kRWin},
    {135, kApps},
};

constexpr std::array<int, 256> BuildTable() {
  std::array<int, 256> table{};
  for (const Row& row : kRows) table[row.keycode] = row.vk;
  return table;
}

constexpr std::array<int, 256> kTable = BuildTable();

}  // namespace

int VirtualKeyFromKeycode(unsigned keycode) {
  return keycode < kTable.size() ? kTable[keycode] : kNone;
}

}  // namespace gv::vk
