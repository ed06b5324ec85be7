// The records file and its working copy: everything that outlives a run (statistics, highscores,
// saved games) goes through here. The file is scrambled and dressed up as a sound file; every
// operation unscrambles it into a plain working copy, works on that and scrambles it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/records/HighscoreTable.h"
#include "platform/Platform.h"

namespace gv {

// Paths as the game names them; NativePath turns the backslashes into this system's separator.
inline constexpr const char* kRecordsPath = "sound\\computer\\null.wav";
inline constexpr const char* kWorkingCopyPath = "sound\\computer\\null2.wav";
// Two games started at once take turns on the records through this lock file.
inline constexpr const char* kRecordsLockPath = "sound\\computer\\null.lock";

// The records' messages. Yes, "CRITTICAL": that is how players have always seen it.
inline constexpr const char* kRecordsErrorCaption = "CRITTICAL ERROR";
inline constexpr const char* kWelcomeCaption = "Welcome to Gorlids Vrakka!";
inline constexpr const char* kWelcomeText =
    "Important information, such as highscores were not found!\nDon't worry, this probably means "
    "this is your first time playing\nGorlids Vrakka.  I hope you enjoy this wonderful game, "
    "thanks\nfor trying it out!\n\nI will now reset all information for first use...";
inline constexpr const char* kCorruptText =
    "Highscores and other important information were found to\nbe corrupt!\nI will now reset all "
    "information for first use...";
inline constexpr const char* kCannotLoadHighscoresText =
    "Cannot load highScores!  Please re-run Gorlids Vrakka\nprogram will terminate...";
inline constexpr const char* kCannotLoadSavedGameText =
    "Cannot load SavedGame!  Please re-run Gorlids Vrakka\nprogram will terminate...";

class RecordsStore {
 public:
  // `folder` is the game folder; empty means the working directory, as the game runs.
  explicit RecordsStore(Platform platform, std::string folder = {});
  ~RecordsStore();
  RecordsStore(const RecordsStore&) = delete;
  RecordsStore& operator=(const RecordsStore&) = delete;

  // Holds the records lock while it lives. Every operation below takes it; callers that make
  // several calls that belong together (read, change, write back) hold one guard around them.
  // Guards nest within one store.
  class Guard {
   public:
    explicit Guard(RecordsStore& store);
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    RecordsStore& store_;
  };

  // ---- The file operations ----
  // True when the records file can be opened for reading; never creates it.
  bool RecordsExist();
  // Unscrambles the records file into the working copy, which exists afterwards in any case (empty
  // without a records file).
  void MakeWorkingCopy();
  // Scrambles the working copy into the records file and deletes the copy. The scrambled bytes go
  // to a file beside the records first and are renamed into place, so a crash half-way leaves the
  // old records whole.
  void StoreWorkingCopy();
  // The first-use content, through the working copy into the records file.
  void WriteFreshRecords();
  // Removes a working copy left behind by a crash, if there is one.
  void DeleteWorkingCopy();

  // The working copy's text (text mode); nothing when it cannot be opened.
  std::optional<std::string> ReadWorkingCopy();
  // Writes the working copy anew (created or truncated).
  bool WriteWorkingCopy(const std::string& text);

  // ---- The statistics ----
  // Fills the three members from the statistics section (they stay as they were when there is
  // none) and tells whether a saved game is kept under `playerName`.
  bool ReadStatistics(int& singleGames, int& multiGames, std::string& playTimeText,
                      const std::string& playerName);
  // Rewrites lines 2 and 3 of the statistics section.
  void SaveGameCounters(int singleGames, int multiGames);
  // Adds the play clock to the stored play time; nothing without a records file.
  void AddPlayTime(int hours, int minutes, int seconds);

  // ---- Skill blocks ----
  // Reads the block of `skill` into `table` through a working copy; false (table untouched) when
  // the heading is not there. The single player options dialog and the highscore rules use it.
  bool LoadSkillBlock(const std::string& skill, HighscoreTable& table);
  // Replaces the block of `skill` by `table` (the other lines are kept, empty lines dropped).
  void SaveSkillBlock(const std::string& skill, const HighscoreTable& table);

  // ---- Messages ----
  // The first-use welcome; the caller writes fresh records after it.
  void ShowWelcome();
  // A skill block is missing: the message, then the whole file goes back to the first-use content.
  void ResetCorruptRecords();
  // "Cannot load highScores!", then the program ends with status 1.
  [[noreturn]] void FailHighscores();
  // "Cannot load SavedGame!", then the program ends with status 1.
  [[noreturn]] void FailSavedGame();

  const std::string& RecordsFile() const { return recordsPath_; }
  const std::string& WorkingCopyFile() const { return workingPath_; }
  const std::string& LockFile() const { return lockPath_; }
  Platform& platform() { return platform_; }

 private:
  void Acquire();
  void Release();

  Platform platform_;
  std::string recordsPath_, workingPath_, lockPath_;
  int lockFd_ = -1;
  int lockDepth_ = 0;
};

}  // namespace gv
