// The game's window timers in a network match: a clock of steps, not of the wall. Every machine
// fires the same timers in the same order (the earliest first, the lower id on a tie), so the
// one-second clock ticks after the same step everywhere; the pace of the wall only decides when a
// machine runs the next one (game/net/NetMatch.h).
#pragma once

#include <cstdint>
#include <map>

#include "platform/Platform.h"

namespace gv::net {

class LockstepTimers final : public Timers {
 public:
  void SetTimer(int id, int periodMs) override {
    if (periodMs < 1) periodMs = 1;
    running_[id] = {periodMs, now_ + periodMs};
  }
  void KillTimer(int id) override { running_.erase(id); }
  void KillAll() { running_.clear(); }

  // The timer due next and when (milliseconds of this clock); id 0 when none runs.
  int NextId(int64_t* due = nullptr) const {
    int best = 0;
    int64_t at = 0;
    for (const auto& [id, t] : running_) {
      if (best == 0 || t.due < at) {
        best = id;
        at = t.due;
      }
    }
    if (due) *due = at;
    return best;
  }
  // Moves the clock to the next timer's deadline and returns its id, its next deadline set.
  int Advance() {
    int64_t due = 0;
    const int id = NextId(&due);
    if (id == 0) return 0;
    now_ = due;
    running_[id].due += running_[id].period;
    return id;
  }
  int64_t Now() const { return now_; }

  // For the state hash: every running timer's period and deadline.
  template <class F>
  void Visit(F&& f) const {
    f("timers.now", 0, 0, now_);
    for (const auto& [id, t] : running_) {
      f("timer.period", id, 0, t.period);
      f("timer.due", id, 0, t.due);
    }
  }

 private:
  struct Running {
    int64_t period;
    int64_t due;
  };
  int64_t now_ = 0;
  std::map<int, Running> running_;
};

// The window's timers while a network match plays go to the lockstep's; otherwise to the window's
// own. The main window hands this to the game.
class RoutedTimers final : public Timers {
 public:
  explicit RoutedTimers(Timers& local) : local_(local) {}
  void SetTimer(int id, int periodMs) override { Target().SetTimer(id, periodMs); }
  void KillTimer(int id) override { Target().KillTimer(id); }
  // `lockstep` from the start of a network match to its end; nullptr gives the window's back.
  void RouteTo(LockstepTimers* lockstep) { lockstep_ = lockstep; }
  bool Routed() const { return lockstep_ != nullptr; }

 private:
  Timers& Target() { return lockstep_ ? static_cast<Timers&>(*lockstep_) : local_; }
  Timers& local_;
  LockstepTimers* lockstep_ = nullptr;
};

}  // namespace gv::net
