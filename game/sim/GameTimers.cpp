// The window timers that drive the game: 1 (and 2 on "hard") run the step, 3 the one-second clock.
#include "game/sim/Game.h"

namespace gv {

void Game::StartGameTimers() {
  DrawArena(true);
  const std::string& skill = settings.skill;
  if (skill == "easy") {
    platform.timers.SetTimer(1, 60);
  } else if (skill == "normal") {
    platform.timers.SetTimer(1, 50);
  } else if (skill == "hard") {
    // Two step timers side by side: about 36 steps a second.
    platform.timers.SetTimer(1, 50);
    platform.timers.SetTimer(2, 60);
  }
  platform.timers.SetTimer(3, 1000);
}

void Game::StopGameTimers() {
  // The clock (timer 3) keeps running: it starts the demo after a lost game.
  platform.timers.KillTimer(1);
  if (settings.skill == "hard") platform.timers.KillTimer(2);
}

void Game::OnTimer(int id) {
  if (id == 3)
    ClockTick();
  else
    GameStep();
}

}  // namespace gv
