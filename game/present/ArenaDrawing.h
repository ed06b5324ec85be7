// Arena drawing: every picture and text the game step puts on the arena, onto the Screen.
#pragma once

#include <array>

#include "game/sim/Game.h"

namespace gv {

class ArenaDrawing final : public ArenaView {
 public:
  // The drawing reads the game and never changes it: a redraw at any moment leaves the rules as
  // they were.
  ArenaDrawing(const Game& game, Screen& screen) : game_(game), screen_(screen) {}

  void DrawArena(bool full) override;
  void DrawWorm(int w) override;
  void DrawShieldedWorm(int w) override;
  void DrawCorpse(int w) override;
  void DrawFood() override;
  void DrawGate() override;
  void DrawScore(int n) override;
  void DrawLives(int w) override;
  void PaintCell(int c, int r) override;
  void EraseCell(int x, int y) override;
  void DrawDemoBanner() override;

  // With the markings on, a shielded worm and a corpse are drawn in their worm's marked forms of
  // the yellow and grey sets (the worms' own sets are marked by whoever shows the pictures).
  void SetMarkings(bool on) { markings_ = on; }

 private:
  void DrawWormWithSet(int w, const std::array<int, 12>& set, bool corpse);
  // The shared set `shared` (yellow or grey) as worm w is to be drawn in it.
  std::array<int, 12> SharedSet(int w, const std::array<int, 12>& shared) const;

  const Game& game_;
  Screen& screen_;
  bool markings_ = false;
};

}  // namespace gv
