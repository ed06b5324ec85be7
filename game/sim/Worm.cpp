// Respawn of a worm: back to its start cell with a fresh one-segment body.
#include "game/sim/GameState.h"

namespace gv {

namespace {

struct Start {
  Point at;
  const char* heading;
};

// Start cells by arena, worms 1..4 at [1..4]; the normal arena only has room for worms 1 and 2.
constexpr Start kNormalStarts[5] = {{}, {{288, 224}, "right"}, {{320, 240}, "left"}, {}, {}};
constexpr Start kLargeStarts[5] = {
    {}, {{368, 272}, "right"}, {{400, 288}, "left"}, {{352, 272}, "up"}, {{416, 288}, "down"}};

}  // namespace

void Worm::Respawn(const std::string& arenaSize) {
  for (int i = 1; i < kBodySlots; ++i) segmentDir[i].clear();
  // Every body entry goes off the board; the y values stay as they were.
  for (Point& p : body) p.x = -20;

  const Start* starts = nullptr;
  if (arenaSize == "normal" && (number == 1 || number == 2)) starts = kNormalStarts;
  if (arenaSize == "large" && number >= 1 && number <= 4) starts = kLargeStarts;
  if (starts) {
    body[1] = starts[number].at;
    heading = starts[number].heading;
    segmentDir[1] = heading;
  }

  growth = 5;
  vrakkaTicks = 0;
  length = 1;
  shield = 20;
  decay = 0;
}

}  // namespace gv
