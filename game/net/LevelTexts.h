// The level texts a host sends with its settings: every level its sequence names, read as the
// game reads a level file.
#pragma once

#include <map>
#include <string>

#include "game/sim/GameState.h"

namespace gv::net {

// Reads "<folder>levels//<name>.gor" for each level of `settings` (folder "" is the game folder,
// the working directory). False, with `error` for the player, when a level is missing, too large,
// leads out of the levels folder or is not an arena of the chosen size.
bool CollectLevelTexts(const GameSettings& settings, const std::string& folder,
                       std::map<std::string, std::string>& texts, std::string& error);

}  // namespace gv::net
