// What the figures scripts (tools/measure_*.sh) ask of the game, and nothing a player meets: a
// match that plays itself with worms of a chosen length, and a line written for every game step.
// The program fills these in from its GV_FIGURES_* environment when it starts (listed in
// docs/DEVELOPERS.md); the rules see only the everlasting worms they ask for. All of it is off
// unless filled in.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "game/sim/Game.h"

namespace gv {

struct FiguresSetup {
  // "easy", "normal" or "hard": in place of what the main menu chose, a "vrakka" match (no food
  // and no gate) of four computer worms in the large arena on "dm1" at that skill, whose worms
  // are everlasting at `matchLength` segments, so that none dies and every worm keeps its length
  // for the whole measurement. Empty: off.
  std::string matchSkill;
  int matchLength = kMaxSegments;
  // A line per game step: the timer's id, the monotonic clock in nanoseconds, and the segments of
  // the worms in play with how many they are. Null: off.
  std::FILE* stepLog = nullptr;
  // The arena copies every picture drawn, also onto a cell that already shows it, to measure what
  // skipping them saves.
  bool copyEveryPicture = false;

  bool MatchOn() const { return !matchSkill.empty(); }
  // What the rules are asked for: everlasting worms in the figures' match, none otherwise.
  EverlastingWorms Everlasting() const { return {MatchOn() ? matchLength : 0}; }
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
  // The step log's line for the step timer `id` about to run a step of `game`.
  void LogStep(const Game& game, int id) const {
    if (!stepLog) return;
    int segments = 0, inPlay = 0;
    for (int w = 1; w <= game.settings.wormCount && w <= 4; ++w)
      if (game.worms[w].lives > 0) {
        segments += game.worms[w].length;
        ++inPlay;
      }
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::fprintf(stepLog, "%d %lld %d %d\n", id, static_cast<long long>(ns.count()), segments,
                 inPlay);
  }
};

}  // namespace gv
