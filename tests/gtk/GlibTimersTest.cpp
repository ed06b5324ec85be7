// Window timers on the GLib loop: restart on SetTimer, kill from inside a tick, ticks inside a
// nested loop that a tick of the same timer opened (the clock behind a modal dialog), and the
// period's schedule, on a clock the test moves by hand.
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <vector>

#include "platform/gtk/GlibTimers.h"
#include "tests/gtk/GtkTestSupport.h"

namespace gv::gtk {
namespace {

using Clock = std::chrono::steady_clock;

int MsSince(Clock::time_point t) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

TEST(GlibTimers, EachTimerTicksWithItsIdAndSetTimerRestartsARunningOne) {
  gtktest::EnsureGtk();
  std::map<int, int> ticks;
  std::map<int, int> firstTickMs;
  const auto start = Clock::now();
  GlibTimers timers([&](int id) {
    if (ticks[id]++ == 0) firstTickMs[id] = MsSince(start);
  });
  timers.SetTimer(1, 40);
  timers.SetTimer(3, 15);
  gtktest::RunFor(25);
  timers.SetTimer(1, 40);  // starts over: its first tick comes 40 ms from now, not from the start
  ASSERT_TRUE(gtktest::RunUntil([&] { return ticks[1] >= 2; }, 2000));
  EXPECT_GE(firstTickMs[1], 60);
  EXPECT_GT(ticks[3], ticks[1]);
  EXPECT_TRUE(timers.Running(1));
  timers.KillTimer(1);
  timers.KillTimer(1);  // killing a stopped timer is harmless
  const int after = ticks[1];
  gtktest::RunFor(100);
  EXPECT_EQ(ticks[1], after);
  EXPECT_FALSE(timers.Running(1));
}

TEST(GlibTimers, ATickMayKillItsOwnTimerOrDestroyTheTimers) {
  gtktest::EnsureGtk();
  int ticks = 0;
  GlibTimers* self = nullptr;
  GlibTimers timers([&](int id) {
    ++ticks;
    self->KillTimer(id);
  });
  self = &timers;
  timers.SetTimer(2, 10);
  gtktest::RunFor(100);
  EXPECT_EQ(ticks, 1);

  int doomedTicks = 0;
  std::unique_ptr<GlibTimers> doomed;
  doomed = std::make_unique<GlibTimers>([&](int) {
    ++doomedTicks;
    doomed.reset();
  });
  doomed->SetTimer(1, 10);
  gtktest::RunFor(100);
  EXPECT_EQ(doomedTicks, 1);
}

TEST(GlibTimers, TheClockTicksInsideANestedLoopOpenedByItsOwnTick) {
  gtktest::EnsureGtk();
  int depth = 0, nestedTicks = 0, stepTicks = 0, clockTicks = 0;
  GlibTimers* self = nullptr;
  GlibTimers timers([&](int id) {
    if (id == 1) {
      ++stepTicks;
      return;
    }
    ++clockTicks;
    if (depth > 0) {
      ++nestedTicks;
      return;
    }
    // Like the game at a game over: stop the step, then a modal picture with its own loop.
    self->KillTimer(1);
    ++depth;
    gtktest::RunFor(200);
    --depth;
  });
  self = &timers;
  timers.SetTimer(1, 10);
  timers.SetTimer(3, 20);
  ASSERT_TRUE(gtktest::RunUntil([&] { return clockTicks > 0 && depth == 0; }, 2000));
  EXPECT_GE(nestedTicks, 4) << "the clock went on inside the nested loop";
  const int steps = stepTicks;
  gtktest::RunFor(50);
  EXPECT_EQ(stepTicks, steps) << "the killed step timer stayed dead";
}

TEST(GlibTimers, ARestartInsideANestedLoopLeavesOneTimerRunning) {
  gtktest::EnsureGtk();
  int ticks = 0;
  bool nested = false;
  GlibTimers* self = nullptr;
  GlibTimers timers([&](int id) {
    ++ticks;
    if (nested || ticks != 1) return;
    nested = true;
    self->SetTimer(id, 20);  // restarted while its own tick is being handled
    gtktest::RunFor(60);
    nested = false;
  });
  self = &timers;
  timers.SetTimer(3, 20);
  ASSERT_TRUE(gtktest::RunUntil([&] { return ticks >= 1 && !nested; }, 2000));
  const int before = ticks;
  gtktest::RunFor(400);
  // One timer of 20 ms gives about 20 ticks in 400 ms; a surviving second source would double it.
  EXPECT_LE(ticks - before, 24);
  EXPECT_GE(ticks - before, 8);
}

// A monotonic clock moved by hand, in milliseconds from an arbitrary start; the loop runs without
// waiting, so what ticks at each moment depends on the timers' schedule alone.
struct HandClock {
  int64_t nowUs = 5'000'000;
  const int64_t startUs = nowUs;
  GlibTimers::Clock Get() {
    return [this] { return nowUs; };
  }
  int Ms() const { return static_cast<int>((nowUs - startUs) / 1000); }
  // Jumps to `ms` and runs whatever is ready there (a tick at most once per timer: the next
  // deadline is in the future then).
  void At(int ms) {
    nowUs = startUs + int64_t{ms} * 1000;
    for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
  }
  // Walks to `ms` one millisecond at a time.
  void WalkTo(int ms) {
    while (Ms() < ms) At(Ms() + 1);
  }
};

TEST(GlibTimersSchedule, TakingATickMovesToTheScheduleFirstDeadlineAfterIt) {
  struct Case {
    int64_t now, next;
  };
  // Period 50 from 0: deadline 50. On time, late, very late, and after several missed deadlines.
  for (const Case& c : {Case{50, 100}, Case{57, 100}, Case{99, 100}, Case{100, 150}, Case{275, 300},
                        Case{1000, 1050}}) {
    TimerSchedule schedule(0, 50);
    schedule.Take(c.now);
    EXPECT_EQ(schedule.Deadline(), c.next) << c.now;
  }
}

TEST(GlibTimers, TicksKeepThePeriodsScheduleWhateverTheLoopDoes) {
  gtktest::EnsureGtk();
  HandClock clock;
  std::vector<int> ticks;
  GlibTimers timers([&](int) { ticks.push_back(clock.Ms()); }, clock.Get());
  timers.SetTimer(1, 50);
  clock.At(49);
  EXPECT_TRUE(ticks.empty());
  clock.At(50);
  clock.At(99);
  clock.At(107);  // the loop was busy: a late tick...
  clock.At(149);  // ...does not push the next one
  clock.At(150);
  clock.At(275);  // 200 and 250 were missed: one tick, not three
  clock.At(299);
  clock.At(300);
  EXPECT_EQ(ticks, (std::vector<int>{50, 107, 150, 275, 300}));

  // A slow callback: the deadline that passed while it ran is taken once, at once, and the
  // schedule goes on from there.
  ticks.clear();
  HandClock slowClock;
  GlibTimers slow(
      [&](int) {
        ticks.push_back(slowClock.Ms());
        if (ticks.size() == 1) slowClock.nowUs += 70'000;
      },
      slowClock.Get());
  slow.SetTimer(2, 50);
  slowClock.WalkTo(210);
  EXPECT_EQ(ticks, (std::vector<int>{50, 120, 150, 200}));
}

TEST(GlibTimers, TheClockKeepsItsScheduleInsideANestedLoopAndAfterIt) {
  gtktest::EnsureGtk();
  HandClock clock;
  std::vector<int> clockTicks;
  int steps = 0, stepsAfterKill = 0;
  bool killed = false;
  GlibTimers* self = nullptr;
  GlibTimers timers(
      [&](int id) {
        if (id == 1) {
          ++steps;
          stepsAfterKill += killed;
          return;
        }
        clockTicks.push_back(clock.Ms());
        if (clockTicks.size() != 1) return;
        // Like the game at a game over: stop the step, then a modal picture for 2.5 s.
        self->KillTimer(1);
        killed = true;
        clock.WalkTo(3500);
      },
      clock.Get());
  self = &timers;
  timers.SetTimer(1, 50);
  timers.SetTimer(3, 1000);
  clock.WalkTo(3999);
  EXPECT_EQ(clockTicks, (std::vector<int>{1000, 2000, 3000}));
  clock.WalkTo(4000);
  EXPECT_EQ(clockTicks, (std::vector<int>{1000, 2000, 3000, 4000}));
  EXPECT_EQ(steps, 20);  // 50, 100, ..., 1000
  EXPECT_EQ(stepsAfterKill, 0);

  // Restarted, the step's schedule begins one period from the restart.
  timers.SetTimer(1, 50);
  steps = 0;
  clock.WalkTo(4049);
  EXPECT_EQ(steps, 0);
  clock.WalkTo(4100);
  EXPECT_EQ(steps, 2);
}

}  // namespace
}  // namespace gv::gtk
