// The boss key's saved game: the record of a running single-player game kept in the saves section
// of the records under the player's name, and its resume at the next start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/records/RecordsStore.h"
#include "game/sim/Game.h"

namespace gv {

// The first line of the box of a boss key that could not save the game.
inline constexpr const char* kGameNotSavedText = "The game could not be saved!";

// One saved-game record as it stands in the file. Worm fields are worm 1's; the tail segment is not
// in it (`body` and `segmentDir` hold segments 1 .. length-1).
struct SavedGameRecord {
  int32_t foodX = 0, foodY = 0, foodState = 0;
  int32_t insectFacing = 0, insectWait = 0, insectMoveDir = 0, insectTargetX = 0, insectTargetY = 0,
          insectLastX = 0, insectLastY = 0, insectKind = 0;
  int32_t bonusMode = 0, cheeseX = 0, cheeseY = 0, gateState = 0;
  int32_t gate1Col = 0, gate1Row = 0, gate2Col = 0, gate2Row = 0;
  std::string skill;
  int32_t levelIndex = 0, pass = 0, lives = 0;
  std::string heading;
  int32_t length = 0;
  std::vector<Point> body;
  std::vector<std::string> segmentDir;
  int32_t score = 0, growth = 0, shield = 0, vrakkaTicks = 0;
};

enum class SavedGameLookup {
  Found,    // the record was read whole
  Missing,  // no "saves" line, or no record under the name
  Damaged,  // the record is cut short, holds no number where one belongs, has a length outside
            // 1..300, a level outside 1..9 or a pass outside 1..kMaxSavedPass, or does not end in
            // "END"; nothing of it is used
};

// The highest pass a saved game can hold; every other saved number is kept within
// -kSavedNumberLimit..kSavedNumberLimit, so that no step of the game can overflow on it.
inline constexpr int32_t kMaxSavedPass = 1000000;
inline constexpr int32_t kSavedNumberLimit = 1000000000;

// The record of the running game under `playerName`, ending in "END" without a line feed.
std::string SavedGameText(const Game& game, const std::string& playerName);
// Reads the first record under `playerName` after the "saves" line (a record's first line is its
// name; the lines inside other records are never taken for one).
SavedGameLookup ReadSavedGame(std::string_view text, const std::string& playerName,
                              SavedGameRecord& record);
// The text without the first record under `playerName` (its name line up to and including the
// next "END"); every other line is kept and ends in a line feed.
std::string RemoveSavedGame(std::string_view text, const std::string& playerName);
// Puts a record into the game: food, insect (rebuilt from its kind), bonus mode, cheese, gate,
// skill, level (one back: the level start advances it again), pass and worm 1.
void ApplySavedGame(Game& game, const SavedGameRecord& record);

// Appends the record of the running game to the records as they are on disk now; without a
// records file, first-use records are written first, so that the file reads back as records with
// one saved game. False when the records could not be read or written (the message said why).
bool AppendSavedGame(const Game& game, RecordsStore& store, const std::string& playerName);

// The boss key (F4): refreshes `playerName`; during a single-player game with lives left appends
// the saved game to the records; adds the play clock to the play time; ends the program with
// status 1. Does not return. When the game could not be saved, the records stay as they were, the
// message says why and the program ends without touching them again.
[[noreturn]] void BossKey(Game& game, RecordsStore& store, std::string& playerName);

// Resumes the saved game of `playerName` and removes it from the records. Without a records file:
// "Cannot load SavedGame!" and the program ends. Returns false when nothing could be restored (the
// record is gone, or damaged, in which case it is removed all the same): `mode` is then "single"
// and the caller starts a new game instead of the resume.
bool LoadSavedGame(Game& game, RecordsStore& store, const std::string& playerName);

}  // namespace gv
