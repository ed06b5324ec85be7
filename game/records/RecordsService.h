// What the main window and the main menu ask of the records: one object the window owns for the
// whole run, wrapping the records store, the highscore rules and the saved game.
#pragma once

#include <string>

#include "game/records/Highscores.h"
#include "game/records/RecordsDialogs.h"
#include "game/records/RecordsStore.h"
#include "game/records/SavedGame.h"
#include "game/sim/Game.h"

namespace gv {

// How the records check of the main menu came out.
enum class MenuRecordsCheck {
  Fresh,      // no records: the welcome was shown and first-use records written; nothing was read
  Read,       // the statistics were read, or records that are there could not be (the fault was
              // told, the members are as they were)
  SavedGame,  // read, and a saved game waits under the user's name: "You have a saved game" was
              // shown; the menu sets its settings copy up for the resume and closes
};

class RecordsService {
 public:
  // `folder` is the game folder; empty means the working directory.
  RecordsService(Platform platform, RecordsDialogs& dialogs, std::string folder = {});

  // The main window's `playerName`: the user's name (room for 50) or "Gorlids". Set at
  // construction, refreshed by the boss key; saved games are kept under it.
  std::string playerName;

  // The main menu's records check, at its opening and before each setup. Fills the three
  // statistics members unless the records were missing.
  MenuRecordsCheck CheckAtMainMenu(const std::string& userName, int& singleGames, int& multiGames,
                                   std::string& playTimeText);
  // The menu's settings copy for a resume: normal arena, one worm, one round, "lev1" .. "lev9",
  // mode "saved"; the skill stays, the saved game brings its own.
  static void SetUpResume(GameSettings& copy);

  // A game is about to start from the menu: one more single-player or multiplayer game counted on
  // the records as they are now (another game may have counted its own); the members get the
  // counters stored.
  void CountGame(bool multiplayer, int& singleGames, int& multiGames);

  // The play clock into the stored play time (Main Menu command and the exit routine).
  void AddPlayTime(const Game& game);
  // The highscore rules (after the menu set up a game, and at single-player game over).
  void LoadHighscores(Game& game);
  // F4: may save the game, adds the play time, ends the program with status 1.
  [[noreturn]] void BossKey(Game& game);
  // The resume after the menu closed with mode "saved". False: nothing restored, mode is "single"
  // and the window starts a new game instead.
  bool LoadSavedGame(Game& game);
  // Removes a plain working copy left behind (menu opening, quit, exit routine).
  void DeleteWorkingCopy();

  RecordsStore& store() { return store_; }

 private:
  RecordsStore store_;
  RecordsDialogs& dialogs_;
};

}  // namespace gv
