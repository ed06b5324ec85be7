// Gamepads as steering: which worm each pad steers, and what its buttons and left stick mean. Plain
// data, no SDL here: the desktop's pad reader hands over SDL's controller events as numbers.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/SteeringKeys.h"

namespace gv {

// SDL's game controller numbering of the buttons and axes used.
namespace pad {
constexpr int kButtonA = 0, kButtonStart = 6, kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13,
              kDpadRight = 14;
constexpr int kAxisLeftX = 0, kAxisLeftY = 1;
// The left stick turns a worm once as it passes kThreshold, and is at rest again inside kDeadZone.
constexpr int kThreshold = 16000, kDeadZone = 8000;
}  // namespace pad

struct PadAction {
  enum Kind { None, Steer, Pause, Answer } kind = None;
  Dir dir = Dir::Left;  // for Steer
};

struct PadInfo {
  int id = 0;  // the pad's instance id while it is plugged in
  std::string guid, name;
  // What its worm is remembered by: the GUID for the first pad of a make plugged in, the GUID and
  // "#2", "#3"... for the second, third... of the same make (two pads of one model share a GUID).
  std::string key;
};

class PadSteering {
 public:
  void Added(int id, const std::string& guid, const std::string& name);
  void Removed(int id);
  const std::vector<PadInfo>& Pads() const { return pads_; }

  // The worm pad `id` steers: its preferred worm when `fixed` names one for its key, else the
  // first worm in `humans` ([1..4] true: a human steers it) that no pad has, green first, the pads
  // taken in the order they were plugged in. 0: none.
  int WormOf(int id, const std::array<bool, 5>& humans,
             const std::map<std::string, int>& fixed) const;

  PadAction Button(int id, int button);
  // One turn as the stick crosses the threshold (the larger axis wins), none while it is held.
  PadAction Axis(int id, int axis, int value) {
    SetAxis(id, axis, value);
    return Stick(id);
  }
  // The same in two steps, for axes that move together (both of a stick's axes in one read): the
  // new value, then what the stick says now.
  void SetAxis(int id, int axis, int value);
  PadAction Stick(int id);

 private:
  struct StickState {
    int x = 0, y = 0;
    std::optional<Dir> held;  // the direction the stick turned to last; none at rest
  };
  // Each pad's key from its place among the pads of its make, in the order they were plugged in.
  void NumberPads();
  std::vector<PadInfo> pads_;
  std::map<int, StickState> sticks_;
};

}  // namespace gv
