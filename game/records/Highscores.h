// The highscore rules: loading the current skill's table and, at the end of a single-player game,
// letting the final score in.
#pragma once

#include "game/records/RecordsDialogs.h"
#include "game/records/RecordsStore.h"
#include "game/sim/Game.h"

namespace gv {

// Loads the table of the current skill into `game.highscores` (it keeps its values when the block
// is missing). Without a records file: "Cannot load highScores!" and the program ends. When worm 1
// has no lives left the game is over and its score is checked.
void LoadHighscores(Game& game, RecordsStore& store, RecordsDialogs& dialogs);

// Lets `score` into the table when it beats a place: the places below move down, the praise plays,
// the name (and for first place the message) is asked for, and the block is written back.
void CheckHighscore(Game& game, RecordsStore& store, RecordsDialogs& dialogs, int score);

}  // namespace gv
