// The whole state of a game as the machines of a network match compare it: every field of the
// settings, both grids, the worms, the match, the random generator and the step clock. One visit
// feeds the hash sent every 20 steps and the text written to the log when two machines differ.
#pragma once

#include <cstdint>
#include <string>

#include "game/net/LockstepTimers.h"
#include "game/sim/Game.h"

namespace gv::net {

// FNV-1a over the state's values, in a fixed order.
uint64_t StateHash(const Game& game, uint32_t randomState, const LockstepTimers& timers);
// The same values as text, one "name[i][j] value" a line.
std::string StateText(const Game& game, uint32_t randomState, const LockstepTimers& timers);

}  // namespace gv::net
