// Respawn of a worm: back to its start cell with a fresh one-segment body.
#include "game/sim/GameState.h"

namespace gv {

void Worm::Respawn(const std::string& arenaSize, int growth) {
  for (int i = 1; i < kBodySlots; ++i) segmentDir[i].clear();
  // Every body entry goes off the board; the y values stay as they were.
  for (Point& p : body) p.x = kOffBoard;

  const StartCell* starts = nullptr;
  if (arenaSize == kArenaNormal && (number == 1 || number == 2)) starts = kNormalStarts;
  if (arenaSize == kArenaLarge && number >= 1 && number <= 4) starts = kLargeStarts;
  if (starts) {
    body[1] = starts[number].at;
    heading = starts[number].heading;
    segmentDir[1] = heading;
  }

  this->growth = growth;
  vrakkaTicks = 0;
  length = 1;
  shield = kSpawnShield;
  decay = 0;
}

}  // namespace gv
