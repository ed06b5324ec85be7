// The sound cue catalogue and its random pickers.
#include "game/sim/Game.h"

namespace gv {
// (placeholder bodies, replaced by the cue catalogue)
void Game::PlayCue(const std::string& name, bool synchronous) { platform.sound.Play(name, synchronous); }
void Game::PlayDeathCue() {}
void Game::PlayLevelCompleteCue() {}
void Game::PlayPraiseCue() {}
void Game::PlayHighscoreCue() {}
void Game::PlayMenuTaunt() {}
void Game::PlayFarewellTaunt() {}
void Game::PlayEatCue() {}
void Game::PlayColourCue(int, bool) {}
}  // namespace gv
