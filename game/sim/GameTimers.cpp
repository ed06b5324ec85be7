// The window timers that drive the game: the step timer (and a second one on "hard") run the step,
// the clock timer the one-second clock.
#include "game/sim/Game.h"

namespace gv {

void Game::StartGameTimers() {
  RedrawArena(true);
  const std::string& skill = settings.skill;
  if (skill == kSkillEasy) {
    platform.timers.SetTimer(kStepTimer, 60);
  } else if (skill == kSkillNormal) {
    platform.timers.SetTimer(kStepTimer, 50);
  } else if (skill == kSkillHard) {
    // Two step timers side by side: about 36 steps a second.
    platform.timers.SetTimer(kStepTimer, 50);
    platform.timers.SetTimer(kSecondStepTimer, 60);
  }
  platform.timers.SetTimer(kClockTimer, 1000);
}

void Game::StopGameTimers() {
  // The clock timer keeps running: it starts the demo after a lost game.
  platform.timers.KillTimer(kStepTimer);
  if (settings.skill == kSkillHard) platform.timers.KillTimer(kSecondStepTimer);
}

void Game::OnTimer(int id) {
  RulesDoors::Opened door(Tap(), Door::kTimer, id);
  if (id == kClockTimer) {
    ClockTick();
  } else {
    GameStep();
  }
}

}  // namespace gv
