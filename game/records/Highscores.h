// The highscore rules: loading the current skill's table and, at the end of a single-player game,
// letting the final score in.
#pragma once

#include "game/records/RecordsDialogs.h"
#include "game/records/RecordsStore.h"
#include "game/sim/Game.h"

namespace gv {

// Loads the table of the current skill into `game.highscores` (it keeps its values when the block
// is missing, and when the records cannot be read, which the store tells). Without a records file:
// "Cannot load highScores!" and the program ends, unless the welcome could not write first-use
// records (that fault was told). When worm 1
// has no lives left the game is over and its score is checked.
void LoadHighscores(Game& game, RecordsStore& store, RecordsDialogs& dialogs);

// Lets `score` into the table when it beats a place: the places below move down, the praise plays,
// the name (and for first place the message) is asked for, and the entry is written back: placed
// into the block as it stands on disk once the dialogs have closed (another game may have entered
// a score meanwhile), which then becomes the table shown.
void CheckHighscore(Game& game, RecordsStore& store, RecordsDialogs& dialogs, int score);

// Moves the places below `score` down one and puts the score in its place; the name of that place
// is left to the caller. Returns the place (1..3), or 0 when the score does not beat a place and
// nothing changed.
int PlaceScore(HighscoreTable& table, int score);

}  // namespace gv
