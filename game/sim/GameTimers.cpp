// The window timers that drive the game: 1 (and 2 on "hard") run the step, 3 the one-second clock.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "game/sim/Game.h"

namespace gv {

namespace {

// Figures only, for tools/measure_step_clock.sh: GV_STEP_LOG=FILE writes a line per game step to
// FILE (the timer's id and the monotonic clock in nanoseconds), and GV_STEP_SKILL=easy|normal|hard
// plays every game at that skill whatever was chosen. Read once, when the timers first start.
struct StepFigures {
  std::FILE* log = nullptr;
  std::string skill;
  StepFigures() {
    if (const char* s = std::getenv("GV_STEP_SKILL")) skill = s;
    if (const char* path = std::getenv("GV_STEP_LOG")) {
      log = std::fopen(path, "w");
      if (log) std::setvbuf(log, nullptr, _IOLBF, 0);
    }
  }
  static StepFigures& Get() {
    static StepFigures figures;
    return figures;
  }
  void Step(int id) const {
    if (!log) return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::fprintf(log, "%d %lld\n", id, static_cast<long long>(ns.count()));
  }
};

}  // namespace

void Game::StartGameTimers() {
  if (!StepFigures::Get().skill.empty()) settings.skill = StepFigures::Get().skill;
  view().DrawArena(true);
  const std::string& skill = settings.skill;
  if (skill == kSkillEasy) {
    platform.timers.SetTimer(1, 60);
  } else if (skill == kSkillNormal) {
    platform.timers.SetTimer(1, 50);
  } else if (skill == kSkillHard) {
    // Two step timers side by side: about 36 steps a second.
    platform.timers.SetTimer(1, 50);
    platform.timers.SetTimer(2, 60);
  }
  platform.timers.SetTimer(3, 1000);
}

void Game::StopGameTimers() {
  // The clock (timer 3) keeps running: it starts the demo after a lost game.
  platform.timers.KillTimer(1);
  if (settings.skill == kSkillHard) platform.timers.KillTimer(2);
}

void Game::OnTimer(int id) {
  if (id == 3) {
    ClockTick();
  } else {
    StepFigures::Get().Step(id);
    GameStep();
  }
}

}  // namespace gv
