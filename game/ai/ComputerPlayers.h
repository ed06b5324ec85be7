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
  // Which of the four one-cell moves MoveIsSafe allows.
  struct SafeMoves {
    bool left, right, up, down;
  };
  // The steps of SteerWorm, in the order it takes them.
  Point TargetOf(int w) const;
  void ForgetReachedTarget(int w, Point target);
  void WanderWhenChasedTooLong(int w);
  bool TurnTowards(int w, Point target, const SafeMoves& safe);
  void GoOnOrSidestep(int w, const SafeMoves& safe);

  Game& game_;
};

}  // namespace gv
