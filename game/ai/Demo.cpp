// Demo mode: Slimey replays the current level by itself.
#include "game/sim/Game.h"

namespace gv {
// (placeholder body, replaced by the demo code)
void Game::StartDemo() {}
}  // namespace gv
