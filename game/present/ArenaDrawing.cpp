// Arena drawing: every picture and text the game step puts on the arena.
#include "game/sim/Game.h"

namespace gv {
// (placeholder bodies, replaced by the drawing code)
void Game::DrawArena(bool) {}
void Game::DrawWorm(int) {}
void Game::DrawShieldedWorm(int) {}
void Game::DrawCorpse(int) {}
void Game::DrawFood() {}
void Game::DrawGate() {}
void Game::DrawScore(int) {}
void Game::DrawLives(int) {}
void Game::PaintCell(int, int) {}
void Game::EraseCell(int, int) {}
void Game::DrawDemoBanner() {}
void Game::DrawWormWithSet(int, const std::array<int, 12>&, bool) {}
}  // namespace gv
