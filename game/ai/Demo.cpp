// Demo mode: Slimey replays the current level by itself.
#include "game/sim/Game.h"

namespace gv {

// The demo replays the level that was current when it started, with a fresh match state. Arena
// size, skill and level sequence stay as they were, so a large-arena game leads to a large demo.
void Game::StartDemo() {
  const int current = match.levelIndex;
  StopGameTimers();
  NewGameReset();  // starts the first level of the sequence...
  match.levelIndex = current - 1;
  StartLevel();  // ...and this goes back to the one we were on
  DrawArena(true);
  Worm& slimey = worms[1];
  slimey.computerSteered = 1;
  settings.wormCount = 1;
  settings.mode = "demo";
  slimey.wandering = 0;
  slimey.steerSteps = 0;
  StartGameTimers();
}

}  // namespace gv
