// Pads to worms, and a pad's controls to steering.
#include "platform/PadSteering.h"

#include <algorithm>
#include <cstdlib>

namespace gv {

void PadSteering::Added(int id, const std::string& guid, const std::string& name) {
  Removed(id);
  pads_.push_back({id, guid, name, guid});
  NumberPads();
}

void PadSteering::Removed(int id) {
  pads_.erase(
      std::remove_if(pads_.begin(), pads_.end(), [id](const PadInfo& p) { return p.id == id; }),
      pads_.end());
  sticks_.erase(id);
  NumberPads();
}

void PadSteering::NumberPads() {
  std::map<std::string, int> seen;
  for (PadInfo& p : pads_) {
    const int n = ++seen[p.guid];
    p.key = n == 1 ? p.guid : p.guid + "#" + std::to_string(n);
  }
}

int PadSteering::WormOf(int id, const std::array<bool, 5>& humans,
                        const std::map<std::string, int>& fixed) const {
  std::array<bool, 5> taken{};
  for (const PadInfo& p : pads_) {
    auto f = fixed.find(p.key);
    if (f == fixed.end()) continue;
    if (p.id == id) return f->second;
    taken[f->second] = true;
  }
  for (const PadInfo& p : pads_) {
    if (fixed.count(p.key)) continue;
    int worm = 0;
    for (int w = 1; w <= 4 && !worm; ++w)
      if (humans[w] && !taken[w]) worm = w;
    if (p.id == id) return worm;
    if (worm) taken[worm] = true;
  }
  return 0;
}

PadAction PadSteering::Button(int, int button) {
  switch (button) {
    case pad::kDpadLeft:
      return {PadAction::Steer, Dir::Left};
    case pad::kDpadRight:
      return {PadAction::Steer, Dir::Right};
    case pad::kDpadUp:
      return {PadAction::Steer, Dir::Up};
    case pad::kDpadDown:
      return {PadAction::Steer, Dir::Down};
    case pad::kButtonStart:
      return {PadAction::Pause};
    case pad::kButtonA:
      return {PadAction::Answer};
    default:
      return {};
  }
}

void PadSteering::SetAxis(int id, int axis, int value) {
  if (axis != pad::kAxisLeftX && axis != pad::kAxisLeftY) return;
  StickState& s = sticks_[id];
  (axis == pad::kAxisLeftX ? s.x : s.y) = value;
}

PadAction PadSteering::Stick(int id) {
  StickState& s = sticks_[id];
  const int ax = std::abs(s.x), ay = std::abs(s.y);
  if (std::max(ax, ay) < pad::kDeadZone) {
    s.held.reset();
    return {};
  }
  if (std::max(ax, ay) < pad::kThreshold) return {};
  const Dir dir = ax >= ay ? (s.x < 0 ? Dir::Left : Dir::Right) : (s.y < 0 ? Dir::Up : Dir::Down);
  if (dir == s.held) return {};
  s.held = dir;
  return {PadAction::Steer, dir};
}

}  // namespace gv
