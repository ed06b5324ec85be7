// The one road of every key command to the game's rules: keyboard, pads and replays; in a network
// match a command becomes this machine's input for a later step instead.
#pragma once

#include <sigc++/trackable.h>

#include <functional>

#include "game/net/NetMatch.h"
#include "game/sim/Game.h"
#include "platform/PadSteering.h"

namespace gv {

class InputPath : public sigc::trackable {
 public:
  explicit InputPath(Game& game) : game_(game) {}
  InputPath(const InputPath&) = delete;
  InputPath& operator=(const InputPath&) = delete;

  // A key command of this machine: a Windows virtual-key code as the standard keys have it (the
  // player's own keys already mapped onto them). Outside a network match the rules take it at once,
  // the observer seeing it just before. In a match a direction of the green worm's keys steers this
  // machine's own worm from the step D ahead; F3 and F4 go to the match's command handler unless a
  // step is running; everything else (New Game, Pause) is swallowed, as it would take this machine
  // out of step.
  void Key(int key);

  // A pad's action while the game's window is in front (over a dialog, A and Start answer the
  // dialog instead, before this). Steer turns worm `padWorm` (0: none, which still ends the demo as
  // any key does); in a network match it turns this machine's own worm, whatever `padWorm` says.
  // Pause is Space, handed on from the main loop rather than from inside the step that read the pad
  // (the pause screen runs a loop of its own). Answer does nothing here.
  void Pad(int padWorm, PadAction action);

  // From a network match's first step to its end, key commands go to the match. `command` gets F3
  // and F4 (leave the match, the boss key); it may call LeaveNet.
  void JoinNet(net::NetSession& session, net::NetMatch& match,
               std::function<void(int key)> command);
  void LeaveNet();
  bool InNet() const { return session_ != nullptr; }

  // Called with every key command handed to the rules outside a network match, whatever its source,
  // just before the rules take it; an empty function removes it. In a network match the steps hand
  // every machine's inputs to the rules themselves (NetMatch::RunFrame), and this is not called.
  void SetObserver(std::function<void(int key)> observer) { observer_ = std::move(observer); }

 private:
  Game& game_;
  net::NetSession* session_ = nullptr;
  net::NetMatch* match_ = nullptr;
  std::function<void(int key)> command_;
  std::function<void(int key)> observer_;
};

}  // namespace gv
