// What the figures scripts (tools/measure_*.sh) ask of the game, and nothing a player meets: a
// match that plays itself with worms of a chosen length, and a line written for every game step.
// The rules only read these values; the program fills them in from outside when it starts (from
// its GV_FIGURES_* environment, listed in the README). All of it is off unless filled in.
#pragma once

#include <cstdio>
#include <string>

#include "game/sim/GameState.h"

namespace gv {

struct FiguresSetup {
  // "easy", "normal" or "hard": in place of what the main menu chose, a "vrakka" match (no food
  // and no gate) of four computer worms in the large arena on "dm1" at that skill, whose worms
  // are born to grow to `matchLength` segments and pass through one another and the barriers, so
  // that none dies and every worm keeps its length for the whole measurement. Empty: off.
  std::string matchSkill;
  int matchLength = kMaxSegments;
  // A line per game step: the timer's id, the monotonic clock in nanoseconds, and the segments of
  // the worms in play with how many they are. Null: off.
  std::FILE* stepLog = nullptr;

  bool MatchOn() const { return !matchSkill.empty(); }
  // Segments a worm is born with still to grow.
  int SpawnGrowth(int usual) const { return MatchOn() ? matchLength - 1 : usual; }
  // The match's settings, the rest taken from `s`.
  GameSettings MatchChoice(GameSettings s) const {
    s.skill = matchSkill;
    s.mode = kModeVrakka;
    s.arenaSize = kArenaLarge;
    s.wormCount = 4;
    s.lives = 99;
    s.rounds = 1;
    for (int w = 1; w <= 4; ++w) s.computer[w] = 1;
    s.levelSequence = kSequenceOriginal;
    s.levelCount = 1;
    s.levels.Resize(2);
    s.levels[1] = "dm1";
    return s;
  }
};

}  // namespace gv
