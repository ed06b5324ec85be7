// Each timer is its own GLib timeout source, allowed to recurse (fire again inside a nested loop
// that its own callback opened). A generation number tells a source whether it is still the
// timer's current one after a kill or restart that happened while it was being dispatched.
#include "platform/gtk/GlibTimers.h"

#include <glib.h>

#include <memory>

namespace gv::gtk {

struct GlibTimers::Tick {
  GlibTimers* owner;
  std::shared_ptr<bool> alive;
  int id;
  unsigned generation;
};

GlibTimers::~GlibTimers() {
  KillAll();
  *alive_ = false;
}

int GlibTimers::Fire(void* data) {
  auto* tick = static_cast<Tick*>(data);
  if (!*tick->alive) return G_SOURCE_REMOVE;
  GlibTimers* self = tick->owner;
  // Copies: the callback may kill this timer (destroying the source) or, in a nested loop, restart
  // it, or even destroy the timers themselves.
  const std::shared_ptr<bool> alive = tick->alive;
  const int id = tick->id;
  const unsigned generation = tick->generation;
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
  GSource* source = g_timeout_source_new(static_cast<unsigned>(periodMs > 0 ? periodMs : 1));
  g_source_set_can_recurse(source, TRUE);
  g_source_set_callback(source, &GlibTimers::Fire, new Tick{this, alive_, id, generation},
                        [](void* data) { delete static_cast<Tick*>(data); });
  const unsigned sourceId = g_source_attach(source, nullptr);
  g_source_unref(source);
  running_[id] = Entry{sourceId, generation};
}

void GlibTimers::KillTimer(int id) {
  auto found = running_.find(id);
  if (found == running_.end()) return;
  const unsigned sourceId = found->second.sourceId;
  running_.erase(found);
  if (GSource* source = g_main_context_find_source_by_id(nullptr, sourceId)) g_source_destroy(source);
}

void GlibTimers::KillAll() {
  while (!running_.empty()) KillTimer(running_.begin()->first);
}

}  // namespace gv::gtk
