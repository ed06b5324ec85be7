// Computer worm steering: target choice, one-step look-ahead and the greedy turn.
#include "game/sim/Game.h"

namespace gv {
// (placeholder bodies, replaced by the steering code)
void Game::SteerWorm(int) {}
bool Game::MoveIsSafe(int, const std::string&) const { return true; }
}  // namespace gv
