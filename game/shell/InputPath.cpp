// Key commands from every source to the rules, or to the network match as this machine's input.
#include "game/shell/InputPath.h"

#include <glibmm/main.h>

#include "platform/KeyCodes.h"
#include "platform/SteeringKeys.h"

namespace gv {

void InputPath::Key(int key) {
  if (!session_) {
    if (observer_) observer_(key);
    game_.OnKeyDown(key);
    return;
  }
  // This machine steers its own worm with the green worm's keys.
  if (const KeySteering k = SteeringOfKey(key); k.worm == 1) {
    session_->QueueLocalDir(k.dir);
    return;
  }
  if (match_->InFrame()) return;
  if ((key != vk::kF3 && key != vk::kF4) || !command_) return;
  // The command may leave the match, and this with it.
  const std::function<void(int)> command = command_;
  command(key);
}

void InputPath::Pad(int padWorm, PadAction action) {
  switch (action.kind) {
    case PadAction::Steer:
      if (session_)
        Key(StandardKey(1, action.dir));  // the green worm's keys steer this machine's worm
      else
        Key(padWorm ? StandardKey(padWorm, action.dir) : vk::kNone);
      break;
    case PadAction::Pause:
      if (session_)
        Key(vk::kSpace);  // swallowed
      else
        Glib::signal_idle().connect_once(
            sigc::bind(sigc::mem_fun(*this, &InputPath::Key), vk::kSpace));
      break;
    default:
      break;
  }
}

void InputPath::JoinNet(net::NetSession& session, net::NetMatch& match,
                        std::function<void(int key)> command) {
  session_ = &session;
  match_ = &match;
  command_ = std::move(command);
}

void InputPath::LeaveNet() {
  session_ = nullptr;
  match_ = nullptr;
  command_ = nullptr;
}

}  // namespace gv
