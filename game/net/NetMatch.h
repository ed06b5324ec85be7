// A network match on one machine: the game set up from the host's start, and its steps run in
// lockstep. Each step is the next event of the step clock (LockstepTimers), run only when the
// session has every worm's inputs for it; the inputs are applied as the keys of their worms before
// the step, a departed machine's worm goes to the computer at the step the host named, and the
// state hash goes to the session after every step.
#pragma once

#include <cstdint>

#include "game/net/LockstepTimers.h"
#include "game/net/NetSession.h"
#include "game/sim/Game.h"

namespace gv::net {

class NetMatch {
 public:
  // `game` must play with `random` and `timers` as its generator and window timers.
  NetMatch(Game& game, CRandom& random, LockstepTimers& timers, NetSession& session)
      : game_(game), random_(random), timers_(timers), session_(session) {}

  // Sets the game up exactly as the host's start says, whatever this machine played before, and
  // starts the match (its first countdown).
  void Begin();
  // Runs the next step when the match has begun, its inputs are in and no step is running (a
  // step's modal moment runs a nested loop); false otherwise. Call it when the step is due: a
  // step due and held up for its inputs counts towards handing a silent machine's worm over.
  bool RunFrame();
  // The step clock: when the next step is due, in its milliseconds.
  int64_t NextDueMs() const;
  int64_t ClockMs() const { return timers_.Now(); }
  bool InFrame() const { return inFrame_; }
  uint64_t LastHash() const { return lastHash_; }
  uint32_t FramesRun() const { return framesRun_; }

 private:
  Game& game_;
  CRandom& random_;
  LockstepTimers& timers_;
  NetSession& session_;
  bool inFrame_ = false;
  bool begun_ = false;
  uint64_t lastHash_ = 0;
  uint32_t framesRun_ = 0;
};

}  // namespace gv::net
