// The state visit behind the hash and the log text.
#include "game/net/StateHash.h"

#include <cstdio>

namespace gv::net {

namespace {

// Calls f(name, i, j, value) for every value of the state; value is an integer or a string.
template <class F>
void VisitState(const Game& g, uint32_t randomState, const LockstepTimers& timers, F&& f) {
  f("random", 0, 0, static_cast<int64_t>(randomState));
  timers.Visit(f);
  const GameSettings& s = g.settings;
  f("skill", 0, 0, s.skill);
  f("arenaSize", 0, 0, s.arenaSize);
  f("levelSequence", 0, 0, s.levelSequence);
  f("mode", 0, 0, s.mode);
  f("wormCount", 0, 0, s.wormCount);
  f("lives", 0, 0, s.lives);
  f("levelCount", 0, 0, s.levelCount);
  f("rounds", 0, 0, s.rounds);
  for (int k = 1; k <= 4; ++k) {
    f("wormNames", k, 0, s.wormNames[k]);
    f("computer", k, 0, s.computer[k]);
  }
  for (int i = 0; i < s.levels.Count(); ++i) f("levels", i, 0, s.levels[i]);
  for (int c = 0; c < kNormalCols; ++c)
    for (int r = 0; r < kNormalRows; ++r) f("normalGrid", c, r, g.normalGrid[c][r]);
  for (int c = 0; c < kLargeCols; ++c)
    for (int r = 0; r < kLargeRows; ++r) f("largeGrid", c, r, g.largeGrid[c][r]);
  for (int w = 1; w <= 4; ++w) {
    const Worm& worm = g.worms[w];
    f("worm.heading", w, 0, worm.heading);
    f("worm.name", w, 0, worm.name);
    for (int i = 0; i < kBodySlots; ++i) {
      f("worm.body.x", w, i, worm.body[i].x);
      f("worm.body.y", w, i, worm.body[i].y);
      f("worm.segmentDir", w, i, worm.segmentDir[i]);
    }
    f("worm.score", w, 0, worm.score);
    f("worm.lives", w, 0, worm.lives);
    f("worm.length", w, 0, worm.length);
    f("worm.growth", w, 0, worm.growth);
    f("worm.number", w, 0, worm.number);
    f("worm.shield", w, 0, worm.shield);
    f("worm.wins", w, 0, worm.wins);
    f("worm.decay", w, 0, worm.decay);
    f("worm.computerSteered", w, 0, worm.computerSteered);
    f("worm.steerSteps", w, 0, worm.steerSteps);
    f("worm.wanderX", w, 0, worm.wanderX);
    f("worm.wanderY", w, 0, worm.wanderY);
    f("worm.wandering", w, 0, worm.wandering);
    f("worm.vrakkaTicks", w, 0, worm.vrakkaTicks);
    for (int i = 0; i < 12; ++i) f("worm.sprites", w, i, worm.sprites[i]);
  }
  const MatchState& m = g.match;
  f("levelIndex", 0, 0, m.levelIndex);
  f("round", 0, 0, m.round);
  f("pass", 0, 0, m.pass);
  f("bonusMode", 0, 0, m.bonusMode);
  f("finishCount", 0, 0, m.finishCount);
  f("praiseDue", 0, 0, m.praiseDue);
  f("flawlessDue", 0, 0, m.flawlessDue);
  f("gateState", 0, 0, m.gateState);
  f("gateTurn", 0, 0, m.gateTurn);
  for (int i = 0; i < 4; ++i) {
    f("gateCells.col", i, 0, m.gateCells[i].col);
    f("gateCells.row", i, 0, m.gateCells[i].row);
  }
  f("foodX", 0, 0, m.foodX);
  f("foodY", 0, 0, m.foodY);
  f("foodState", 0, 0, m.foodState);
  const Insect& in = m.insect;
  f("insect.kind", 0, 0, in.kind);
  f("insect.targetX", 0, 0, in.targetX);
  f("insect.targetY", 0, 0, in.targetY);
  f("insect.lastX", 0, 0, in.lastX);
  f("insect.lastY", 0, 0, in.lastY);
  f("insect.frame", 0, 0, in.frame);
  f("insect.turnRight", 0, 0, in.turnRight);
  f("insect.moveChance", 0, 0, in.moveChance);
  f("insect.pace", 0, 0, in.pace);
  f("insect.wait", 0, 0, in.wait);
  f("insect.facing", 0, 0, in.facing);
  f("insect.moveDir", 0, 0, in.moveDir);
  f("clock.hours", 0, 0, m.hours);
  f("clock.minutes", 0, 0, m.minutes);
  f("clock.seconds", 0, 0, m.seconds);
  f("bannerStep", 0, 0, m.bannerStep);
  f("keyCommand", 0, 0, m.keyCommand);
  f("gameOverCountdown", 0, 0, g.gameOverCountdown);
  f("cheeseX", 0, 0, g.cheeseX);
  f("cheeseY", 0, 0, g.cheeseY);
}

struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Byte(uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  }
  void operator()(const char*, int, int, int64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
  }
  void operator()(const char*, int, int, const std::string& v) {
    for (char c : v) Byte(static_cast<uint8_t>(c));
    Byte(0);
  }
};

struct Texter {
  std::string out;
  void Name(const char* name, int i, int j) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s[%d][%d] ", name, i, j);
    out += buf;
  }
  void operator()(const char* name, int i, int j, int64_t v) {
    Name(name, i, j);
    out += std::to_string(v) + "\n";
  }
  void operator()(const char* name, int i, int j, const std::string& v) {
    Name(name, i, j);
    out += "\"" + v + "\"\n";
  }
};

// Hands every value to `sink` as a string or as a 64-bit number, whatever its field's type.
template <class Sink>
void VisitValues(const Game& game, uint32_t randomState, const LockstepTimers& timers, Sink& sink) {
  VisitState(game, randomState, timers, [&sink](const char* n, int i, int j, const auto& v) {
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
      sink(n, i, j, v);
    else
      sink(n, i, j, static_cast<int64_t>(v));
  });
}

}  // namespace

uint64_t StateHash(const Game& game, uint32_t randomState, const LockstepTimers& timers) {
  Hasher h;
  VisitValues(game, randomState, timers, h);
  return h.h;
}

std::string StateText(const Game& game, uint32_t randomState, const LockstepTimers& timers) {
  Texter t;
  VisitValues(game, randomState, timers, t);
  return t.out;
}

}  // namespace gv::net
