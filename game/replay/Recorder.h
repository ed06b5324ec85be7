// Records every game the rules play (the demo excepted): it sits at the rules' doors, so whatever
// calls them (the keyboard, the pads, the network's steps) is recorded as the rules saw it. A game
// is done when the next one starts, when it is left (the main menu, the boss key, the exit), when
// the demo takes over, or when the owner says so; the owner then gets the finished replay.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/replay/Replay.h"

namespace gv::replay {

class Recorder final : public RulesTap {
 public:
  using Finished = std::function<void(Replay&&)>;
  // Taps `game` at once; `finished` gets each game once it is done.
  Recorder(Game& game, Finished finished);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The kind of the games that start from now on ("single", "match", "network", "practice"); empty:
  // "single" or "match" by the number of worms.
  std::string kind;
  // Ends the game being recorded, if one is, and hands it on.
  void Finish();
  // Stops recording anything (a replay is being watched) and starts again.
  void Suspend() { game_.SetTap(nullptr); }
  void Resume() { game_.SetTap(this); }
  bool Recording() const { return active_; }

  void NewGameStarting() override;
  void Enter(Door door, int arg) override;
  void Leave(Door door, int answer) override;

 private:
  void Push(Event e);
  // Drops the step or key that is still open (it started the next game or the demo).
  void DropOpenEvent();
  void Done();

  Game& game_;
  Finished finished_;
  bool active_ = false;
  Replay replay_;
  int depth_ = 0;  // doors open now, counted always
  // For each open door: whether it is in the stream. A key, a timer, a pause or a hand-over the
  // rules make themselves while in one of those (the pause a key asks for) is theirs, not news from
  // outside: playing the outer one back makes it again.
  std::vector<bool> inStream_;
  std::vector<Door> open_;
  int baseDepth_ = 0;  // doors that were open when the game began
  size_t openAt_ = 0;  // where the top-level door open now began in the stream
};

}  // namespace gv::replay
