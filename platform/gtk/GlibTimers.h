// Window timers on the GLib main loop. They keep firing inside nested modal loops, also inside one
// opened by their own callback: the one-second clock goes on behind the dialogs the game opens from
// a clock tick. Each timer keeps its period's schedule: a tick that comes late does not push the
// next one, and ticks missed while the loop was busy are skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/Platform.h"

namespace gv::gtk {

// The deadlines of one periodic timer on a monotonic clock, in microseconds: each deadline is the
// last one plus the period, whenever the tick for the last one ran.
class TimerSchedule {
 public:
  TimerSchedule(int64_t start, int64_t period) : period_(period), deadline_(start + period) {}
  int64_t Deadline() const { return deadline_; }
  // A tick taken at `now`, at or after the deadline: the next deadline is the schedule's first
  // one after `now`. Deadlines that passed before it are skipped, never made up in a burst.
  void Take(int64_t now) {
    deadline_ += period_;
    if (deadline_ <= now) deadline_ += ((now - deadline_) / period_ + 1) * period_;
  }

 private:
  int64_t period_;
  int64_t deadline_;
};

class GlibTimers final : public Timers {
 public:
  // Microseconds of a monotonic clock; GLib's monotonic time unless a test brings its own.
  using Clock = std::function<int64_t()>;
  explicit GlibTimers(std::function<void(int)> onTimer, Clock clock = {});
  ~GlibTimers() override;
  GlibTimers(const GlibTimers&) = delete;
  GlibTimers& operator=(const GlibTimers&) = delete;

  // Starts timer `id`, first tick one period from now; a running timer of that id starts over
  // with the new period.
  void SetTimer(int id, int periodMs) override;
  void KillTimer(int id) override;
  void KillAll();
  bool Running(int id) const { return running_.count(id) != 0; }
  // Stops every running timer and gives back their periods by id, for Resume to start them again
  // (each one period after Resume).
  std::map<int, int> HoldAll();
  void Resume(const std::map<int, int>& held);

 private:
  friend struct TimerSourceFuncs;
  struct Tick;
  static int Fire(Tick& tick);

  struct Entry {
    unsigned sourceId = 0;
    unsigned generation = 0;
    int periodMs = 0;
  };
  std::function<void(int)> onTimer_;
  Clock clock_;
  std::map<int, Entry> running_;
  unsigned nextGeneration_ = 1;
  // Cleared on destruction, so ticks of a source that outlives us (inside a nested dispatch) stop.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace gv::gtk
