// The worms' standard keys, and the player's own keys mapped onto them.
#include "platform/SteeringKeys.h"

#include "platform/KeyCodes.h"

namespace gv {
namespace {

// [worm][DirIndex]: the keys the rules read.
constexpr int kStandardKeys[5][4] = {
    {},
    {vk::kLeft, vk::kRight, vk::kUp, vk::kDown},
    {vk::kA, vk::kD, vk::kW, vk::kS},
    {vk::kNum4, vk::kNum6, vk::kNum8, vk::kNum2},
    {vk::kJ, vk::kL, vk::kI, vk::kK},
};

// The keypad's 2 and 5 by their place, the blue worm's two down keys of old.
constexpr unsigned kKeypad2 = 88, kKeypad5 = 84;

bool IsCommandKey(int key) {
  return key == vk::kPause || key == vk::kSpace || key == vk::kF2 || key == vk::kF3 ||
         key == vk::kF4;
}

}  // namespace

int StandardKey(int worm, Dir d) {
  if (worm < 1 || worm > 4) return vk::kNone;
  return kStandardKeys[worm][DirIndex(d)];
}

KeySteering SteeringOfKey(int key) {
  if (key == vk::kNum5) return {3, Dir::Down};  // keypad 5 sits under the blue player's hand too
  for (int w = 1; w <= 4; ++w)
    for (Dir d : kDirs)
      if (kStandardKeys[w][DirIndex(d)] == key) return {w, d};
  return {};
}

WormKeys DefaultWormKeys() {
  WormKeys keys{};
  keys[1] = {113, 114, 111, 116};    // the arrows
  keys[2] = {38, 40, 25, 39};        // A D W S
  keys[3] = {83, 85, 80, kKeypad2};  // keypad 4 6 8 2
  keys[4] = {44, 46, 31, 45};        // J L I K
  return keys;
}

int SteeringKeyFor(const WormKeys& keys, unsigned keycode, int key) {
  if (IsCommandKey(key)) return key;
  for (int w = 1; w <= 4; ++w)
    for (Dir d : kDirs)
      if (keys[w][DirIndex(d)] == keycode) return StandardKey(w, d);
  // Keypad 5 sits under the blue player's hand beside keypad 2, as long as keypad 2 is blue's.
  if (keycode == kKeypad5 && keys[3][DirIndex(Dir::Down)] == kKeypad2) return vk::kNum5;
  if (SteeringOfKey(key).worm) return vk::kNone;
  return key;
}

}  // namespace gv
