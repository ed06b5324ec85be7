// Each timer is a GLib source of its own that is ready when its schedule's deadline has come,
// allowed to recurse (fire again inside a nested loop that its own callback opened). A generation
// number tells a source whether it is still the timer's current one after a kill or restart that
// happened while it was being dispatched.
#include "platform/gtk/GlibTimers.h"

#include <glib.h>

#include <memory>

namespace gv::gtk {

struct GlibTimers::Tick {
  GlibTimers* owner;
  std::shared_ptr<bool> alive;
  int id;
  unsigned generation;
  Clock clock;
  TimerSchedule schedule;
};

// The GLib source of one timer: ready once the clock has reached the schedule's deadline.
struct TimerSourceFuncs {
  struct TimerSource {
    GSource base;
    GlibTimers::Tick* tick;
  };

  static GlibTimers::Tick& TickOf(GSource* source) {
    return *reinterpret_cast<TimerSource*>(source)->tick;
  }

  static gboolean Prepare(GSource* source, gint* timeoutMs) {
    auto& tick = TickOf(source);
    const int64_t left = tick.schedule.Deadline() - tick.clock();
    // Woken on the deadline's millisecond or just after it, never before.
    *timeoutMs = left <= 0 ? 0 : static_cast<gint>((left + 999) / 1000);
    return left <= 0;
  }

  static gboolean Check(GSource* source) {
    auto& tick = TickOf(source);
    return tick.clock() >= tick.schedule.Deadline();
  }

  static gboolean Dispatch(GSource* source, GSourceFunc, gpointer) {
    auto& tick = TickOf(source);
    // The next deadline is set before the callback runs, so a nested loop it opens sees it.
    tick.schedule.Take(tick.clock());
    return GlibTimers::Fire(tick);
  }

  static void Finalize(GSource* source) { delete reinterpret_cast<TimerSource*>(source)->tick; }

  static GSourceFuncs funcs;
};

GSourceFuncs TimerSourceFuncs::funcs = {TimerSourceFuncs::Prepare,
                                        TimerSourceFuncs::Check,
                                        TimerSourceFuncs::Dispatch,
                                        TimerSourceFuncs::Finalize,
                                        nullptr,
                                        nullptr};

GlibTimers::GlibTimers(std::function<void(int)> onTimer, Clock clock)
    : onTimer_(std::move(onTimer)), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return static_cast<int64_t>(g_get_monotonic_time()); };
}

GlibTimers::~GlibTimers() {
  KillAll();
  *alive_ = false;
}

int GlibTimers::Fire(Tick& tick) {
  if (!*tick.alive) return G_SOURCE_REMOVE;
  GlibTimers* self = tick.owner;
  // Copies: the callback may kill this timer or, in a nested loop, restart it, or even destroy
  // the timers themselves.
  const std::shared_ptr<bool> alive = tick.alive;
  const int id = tick.id;
  const unsigned generation = tick.generation;
  auto current = [self, id, generation] {
    auto found = self->running_.find(id);
    return found != self->running_.end() && found->second.generation == generation;
  };
  if (!current()) return G_SOURCE_REMOVE;
  self->onTimer_(id);
  if (!*alive) return G_SOURCE_REMOVE;
  return current() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

void GlibTimers::SetTimer(int id, int periodMs) {
  KillTimer(id);
  const unsigned generation = nextGeneration_++;
  const int64_t period = static_cast<int64_t>(periodMs > 0 ? periodMs : 1) * 1000;
  GSource* source = g_source_new(&TimerSourceFuncs::funcs, sizeof(TimerSourceFuncs::TimerSource));
  reinterpret_cast<TimerSourceFuncs::TimerSource*>(source)->tick =
      new Tick{this, alive_, id, generation, clock_, TimerSchedule(clock_(), period)};
  g_source_set_can_recurse(source, TRUE);
  g_source_set_name(source, "gv window timer");
  const unsigned sourceId = g_source_attach(source, nullptr);
  g_source_unref(source);
  running_[id] = Entry{sourceId, generation, periodMs};
}

void GlibTimers::KillTimer(int id) {
  auto found = running_.find(id);
  if (found == running_.end()) return;
  const unsigned sourceId = found->second.sourceId;
  running_.erase(found);
  if (GSource* source = g_main_context_find_source_by_id(nullptr, sourceId))
    g_source_destroy(source);
}

void GlibTimers::KillAll() {
  while (!running_.empty()) KillTimer(running_.begin()->first);
}

std::map<int, int> GlibTimers::HoldAll() {
  std::map<int, int> held;
  for (const auto& [id, entry] : running_) held[id] = entry.periodMs;
  KillAll();
  return held;
}

void GlibTimers::Resume(const std::map<int, int>& held) {
  for (const auto& [id, period] : held) SetTimer(id, period);
}

}  // namespace gv::gtk
