// The keycode table: every key the game listens to comes from its place on the board.
#include <gtest/gtest.h>

#include "game/sim/Game.h"
#include "platform/KeyCodes.h"

namespace {

using gv::vk::VirtualKeyFromKeycode;

TEST(KeyCodes, GameKeysComeFromTheirPositions) {
  struct Case {
    unsigned keycode;
    int vk;
    const char* key;
  };
  const Case cases[] = {
      {113, gv::vk::kLeft, "Left"},
      {114, gv::vk::kRight, "Right"},
      {111, gv::vk::kUp, "Up"},
      {116, gv::vk::kDown, "Down"},
      // Worm 2 and 4 keys: where A/D/W/S and J/L/I/K sit on QWERTY, whatever the layout prints.
      {38, gv::vk::kA, "A (Q on AZERTY)"},
      {40, gv::vk::kD, "D"},
      {25, gv::vk::kW, "W (Z on AZERTY)"},
      {39, gv::vk::kS, "S"},
      {44, gv::vk::kJ, "J"},
      {46, gv::vk::kL, "L"},
      {31, gv::vk::kI, "I"},
      {45, gv::vk::kK, "K"},
      // Keypad digits: the keycode is the same with Num Lock on or off.
      {80, gv::vk::kNum8, "KP 8"},
      {83, gv::vk::kNum4, "KP 4"},
      {84, gv::vk::kNum5, "KP 5"},
      {85, gv::vk::kNum6, "KP 6"},
      {88, gv::vk::kNum2, "KP 2"},
      {65, gv::vk::kSpace, "Space"},
      {127, gv::vk::kPause, "Pause"},
      {9, gv::vk::kEscape, "Escape"},
      {36, gv::vk::kReturn, "Return"},
      {104, gv::vk::kReturn, "KP Enter"},
      {67, gv::vk::kF1, "F1"},
      {68, gv::vk::kF2, "F2"},
      {69, gv::vk::kF3, "F3"},
      {70, gv::vk::kF4, "F4"},
      {71, gv::vk::kF4 + 1, "F5"},
      // Y on QWERTY is Z on QWERTZ: position decides, so it stays 'Y'.
      {29, 'Y', "Y (Z on QWERTZ)"},
      {52, 'Z', "Z (Y on QWERTZ, W on AZERTY)"},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromKeycode(c.keycode), c.vk) << c.key;
}

TEST(KeyCodes, UnknownAndOutOfRangeKeycodesGiveNone) {
  for (unsigned keycode : {0u, 8u, 92u, 255u, 256u, 70000u})
    EXPECT_EQ(VirtualKeyFromKeycode(keycode), gv::vk::kNone) << keycode;
}

TEST(KeyCodes, NoTwoKeysOfTheGameShareACode) {
  // A wrong row would make two physical keys steer the same way; count each game code's keys.
  const int gameCodes[] = {37, 38, 39,  40,  65,  68,  87, 83, 74,  76,  73,
                           75, 98, 100, 101, 102, 104, 19, 32, 113, 114, 115};
  for (int vk : gameCodes) {
    int keys = 0;
    for (unsigned keycode = 0; keycode < 256; ++keycode)
      keys += VirtualKeyFromKeycode(keycode) == vk;
    EXPECT_EQ(keys, 1) << "virtual key " << vk;
  }
}

}  // namespace
