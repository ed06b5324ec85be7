// Window timers on the GLib main loop. Like Windows timers they keep firing inside nested modal
// loops, also inside one opened by their own callback: the one-second clock goes on behind the
// dialogs the game opens from a clock tick.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/Platform.h"

namespace gv::gtk {

class GlibTimers final : public Timers {
 public:
  explicit GlibTimers(std::function<void(int)> onTimer) : onTimer_(std::move(onTimer)) {}
  ~GlibTimers() override;
  GlibTimers(const GlibTimers&) = delete;
  GlibTimers& operator=(const GlibTimers&) = delete;

  // Starts timer `id`; a running timer of that id starts over with the new period.
  void SetTimer(int id, int periodMs) override;
  void KillTimer(int id) override;
  void KillAll();
  bool Running(int id) const { return running_.count(id) != 0; }

 private:
  struct Tick;
  static int Fire(void* data);

  struct Entry {
    unsigned sourceId = 0;
    unsigned generation = 0;
  };
  std::function<void(int)> onTimer_;
  std::map<int, Entry> running_;
  unsigned nextGeneration_ = 1;
  // Cleared on destruction, so ticks of a source that outlives us (inside a nested dispatch) stop.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace gv::gtk
