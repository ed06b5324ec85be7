// Gamepads through SDL's game controller layer (its own mapping database, hot-plugging), read on
// the GTK main loop, no thread of its own. During play the owner reads them right before each game
// step, the moment a turn takes effect (a press waits for the step, as a key does); a GLib timeout
// reads them besides, every 50 ms while a pad is plugged in (for the dialogs between rounds) and
// once a second without one, to notice a pad coming. Every wakeup costs: at 250 a second the
// reading alone took 1.5 % of a core.
#pragma once

#include <functional>
#include <map>

#include "platform/PadSteering.h"

namespace gv::gtk {

class GamePads {
 public:
  // `act` gets every steering, pause or answer of pad `id`; `changed` a pad plugged or unplugged.
  GamePads(std::function<void(int id, PadAction action)> act, std::function<void()> changed)
      : act_(std::move(act)), changed_(std::move(changed)) {}
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // Starts SDL's game controllers and the reading; false when SDL has none to give.
  bool Start();
  // Reads what SDL has (the timeout calls it; tests may too).
  void Poll();

  const PadSteering& Steering() const { return steering_; }
  // The pause between two reads now (ms).
  unsigned PollPeriodMs() const { return period_; }

  static constexpr unsigned kPeriodWithPads = 50, kPeriodWithoutPads = 1000;

 private:
  void Schedule();
  static int OnTimeout(void* self);

  std::function<void(int, PadAction)> act_;
  std::function<void()> changed_;
  PadSteering steering_;
  std::map<int, void*> open_;  // SDL_GameController by instance id
  bool started_ = false;
  unsigned source_ = 0, period_ = 0;
};

}  // namespace gv::gtk
