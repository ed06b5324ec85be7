// Window hooks that show nothing: no countdown, no pictures, no boards. For headless tools and
// benchmarks that drive the game's steps themselves.
#pragma once

#include <cstdlib>

#include "game/sim/Game.h"

namespace gv {

class NullHooks : public GameHooks {
 public:
  bool RunCountdown(int, int) override { return false; }
  void ShowFatality() override {}
  void ShowMatchBoard(const std::array<std::string, 4>&, const std::array<int, 4>&) override {}
  void ShowPauseScreen() override {}
  void SetTitle(const std::string&) override {}
  void LoadHighscores() override {}
  [[noreturn]] void ExitProgram() override { std::exit(1); }
  void MainMenu() override {}
  void BossKey() override {}
};

}  // namespace gv
