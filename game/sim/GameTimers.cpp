// The window timers that drive the game: the step timer (and a second one on "hard") run the step,
// the clock timer the one-second clock.
#include <chrono>
#include <cstdio>

#include "game/sim/Game.h"

namespace gv {

void Game::StartGameTimers() {
  view().DrawArena(true);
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

// The figures' step log: the timer, the monotonic clock, and the worms in play with their length.
void Game::LogStep(int id) const {
  int segments = 0, inPlay = 0;
  for (int w = 1; w <= settings.wormCount && w <= 4; ++w)
    if (worms[w].lives > 0) {
      segments += worms[w].length;
      ++inPlay;
    }
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  std::fprintf(figures.stepLog, "%d %lld %d %d\n", id, static_cast<long long>(ns.count()), segments,
               inPlay);
}

void Game::OnTimer(int id) {
  RulesDoors::Opened door(Tap(), Door::kTimer, id);
  if (id == kClockTimer) {
    ClockTick();
  } else {
    if (figures.stepLog) LogStep(id);
    GameStep();
  }
}

}  // namespace gv
