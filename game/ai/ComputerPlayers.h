// The computer players: steering of computer worms, the demo, and the player's mouse in the demo.
#pragma once

#include <string>

#include "game/sim/Game.h"

namespace gv {

class ComputerPlayers final : public Autopilot {
 public:
  explicit ComputerPlayers(Game& game) : game_(game) {}

  // ---- Steering (Steering.cpp) ----
  void SteerWorm(int w) override;
  // Whether one step of worm w in direction d would keep it alive, as far as one step can tell.
  bool MoveIsSafe(int w, const std::string& d) const;

  // ---- Demo (Demo.cpp, DemoMouse.cpp) ----
  void StartDemo() override;
  // A button pressed at client pixel (x, y) of the arena; `right` for the right button. Acts only
  // in demo mode; the window's default handling follows in any case.
  void OnMouseDown(int x, int y, bool right);
  // Help menu, Play with "Slimey" (command 32790): after a 1.5 s pause starts the demo, or says
  // Slimey plays only in single player mode.
  void SlimeyCommand();

 private:
  Game& game_;
};

}  // namespace gv
