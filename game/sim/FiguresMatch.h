// Figures only, for tools/measure_drawing.sh: GV_FIGURES_MATCH=easy|normal|hard plays, in place of
// what the main menu chose, a "vrakka" match (no food and no gate, so long worms stay in play) of
// four computer worms in the large arena on "dm1" at that skill, with 99 lives each, and every worm
// is born with 300 segments to grow. Read once, at the first use.
#pragma once

#include <cstdlib>
#include <string>

#include "game/sim/GameState.h"

namespace gv {

class FiguresMatch {
 public:
  static const FiguresMatch& Get() {
    static const FiguresMatch figures;
    return figures;
  }
  bool On() const { return !skill_.empty(); }
  // Segments a worm is born with still to grow: one in play and the rest to come.
  int SpawnGrowth(int usual) const { return On() ? kMaxSegments - 1 : usual; }
  // The match's settings, the rest taken from `s`.
  GameSettings Choice(GameSettings s) const {
    s.skill = skill_;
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

 private:
  FiguresMatch() {
    const char* skill = std::getenv("GV_FIGURES_MATCH");
    if (skill && (std::string(skill) == kSkillEasy || std::string(skill) == kSkillNormal ||
                  std::string(skill) == kSkillHard))
      skill_ = skill;
  }
  std::string skill_;
};

}  // namespace gv
