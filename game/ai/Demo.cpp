// Demo mode: Slimey replays the current level by itself.
#include "game/ai/ComputerPlayers.h"

namespace gv {

// The demo replays the level that was current when it started, with a fresh match state. Arena
// size, skill and level sequence stay as they were, so a large-arena game leads to a large demo.
void ComputerPlayers::StartDemo() {
  const int current = game_.match.levelIndex;
  game_.StopGameTimers();
  game_.NewGameReset();  // starts the first level of the sequence...
  game_.match.levelIndex = current - 1;
  game_.StartLevel();  // ...and this goes back to the one we were on
  game_.RedrawArena(true);
  Worm& slimey = game_.worms[1];
  slimey.computerSteered = 1;
  game_.settings.wormCount = 1;
  game_.settings.mode = kModeDemo;
  slimey.wandering = 0;
  slimey.steerSteps = 0;
  game_.StartGameTimers();
}

}  // namespace gv
