// The worms' steering, written once: the one kind of direction, each worm's standard keys (the
// Windows virtual-key codes the rules read), and the keyboard map from the player's own physical
// keys onto them. Plain data, no display needed.
#pragma once

#include <array>
#include <cstdint>

namespace gv {

// A steering direction. The numbers are what a network match sends for one (never 0).
enum class Dir : uint8_t { Left = 1, Right = 2, Up = 3, Down = 4 };
inline constexpr std::array<Dir, 4> kDirs{Dir::Left, Dir::Right, Dir::Up, Dir::Down};

// 0..3 in the order left, right, up, down: where a direction's key is kept and shown.
constexpr int DirIndex(Dir d) { return static_cast<int>(d) - 1; }
constexpr Dir Opposite(Dir d) {
  switch (d) {
    case Dir::Left:
      return Dir::Right;
    case Dir::Right:
      return Dir::Left;
    case Dir::Up:
      return Dir::Down;
    default:
      return Dir::Up;
  }
}

// The rules keep a heading as one of these words.
inline constexpr char kDirLeft[] = "left", kDirRight[] = "right", kDirUp[] = "up",
                      kDirDown[] = "down";
constexpr const char* DirWord(Dir d) {
  constexpr const char* kWords[4] = {kDirLeft, kDirRight, kDirUp, kDirDown};
  return kWords[DirIndex(d)];
}
// What a player reads for it: "Left", "Right", "Up", "Down".
constexpr const char* DirLabel(Dir d) {
  constexpr const char* kLabels[4] = {"Left", "Right", "Up", "Down"};
  return kLabels[DirIndex(d)];
}

// Worm `worm`'s (1..4) standard key for `d`; vk::kNone for no such worm.
int StandardKey(int worm, Dir d);

// The worm and direction a standard steering key stands for (keypad 5 is the blue worm's Down, as
// keypad 2 is); worm 0 when the key steers nobody.
struct KeySteering {
  int worm = 0;
  Dir dir = Dir::Left;
};
KeySteering SteeringOfKey(int key);

// A worm's keys by their place on the keyboard: X11 (evdev + 8) keycodes, [worm 1..4][DirIndex].
using WormKeys = std::array<std::array<unsigned, 4>, 5>;
// The keys as the game comes: arrows; A D W S; keypad 4 6 8 2; J L I K (by their place on a US
// board).
WormKeys DefaultWormKeys();

// The keyboard's road for key `keycode` (its Windows virtual-key code `key`) to the rules: a worm's
// own key becomes that worm's standard key for the direction; a standard steering key that no
// worm owns any more is swallowed (kNone, which still ends a demo); every other key is itself.
// With the default keys every key is itself.
int SteeringKeyFor(const WormKeys& keys, unsigned keycode, int key);

}  // namespace gv
