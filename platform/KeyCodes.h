// The Windows virtual-key codes the game speaks, by name, and physical keys to them. We pick them
// by the key's position on the keyboard (its X11/evdev keycode), not by the letter printed on it,
// so the worms' keys lie under the same fingers on AZERTY, QWERTZ and QWERTY boards. Plain data, no
// display needed.
#pragma once

namespace gv::vk {

// The Windows virtual-key codes the game and its screens know by name.
constexpr int kNone = 0;
constexpr int kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kMenu = 18,
              kPause = 19, kCapital = 20, kEscape = 27, kSpace = 32, kPrior = 33, kNext = 34,
              kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSnapshot = 44,
              kInsert = 45, kDelete = 46, kLWin = 91, kRWin = 92, kApps = 93, kNumpad0 = 96,
              kMultiply = 106, kAdd = 107, kSubtract = 109, kDecimal = 110, kDivide = 111,
              kF1 = 112, kF2 = 113, kF3 = 114, kF4 = 115, kNumLock = 144, kScroll = 145;
// Letters are their capital's code; the steering keys of worms 2 and 4.
constexpr int kA = 'A', kD = 'D', kI = 'I', kJ = 'J', kK = 'K', kL = 'L', kS = 'S', kW = 'W';
// The keypad's digits, the blue worm's keys.
constexpr int kNum2 = kNumpad0 + 2, kNum4 = kNumpad0 + 4, kNum5 = kNumpad0 + 5,
              kNum6 = kNumpad0 + 6, kNum8 = kNumpad0 + 8;

// The virtual-key code of the key with X11 keycode `keycode` (evdev numbering: evdev code + 8),
// or kNone for a key we do not know. The keypad's digits give their digit codes whether Num Lock is
// on or off; the keypad's Enter gives Return.
int VirtualKeyFromKeycode(unsigned keycode);

}  // namespace gv::vk
