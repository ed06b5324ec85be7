// Window timers on the GLib loop: restart on SetTimer, kill from inside a tick, and ticks inside a
// nested loop that a tick of the same timer opened (the clock behind a modal dialog).
#include "platform/gtk/GlibTimers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "tests/gtk/GtkTestSupport.h"

namespace gv::gtk {
namespace {

using Clock = std::chrono::steady_clock;

int MsSince(Clock::time_point t) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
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

}  // namespace
}  // namespace gv::gtk
