// The records file and its working copy: everything that outlives a run (statistics, highscores,
// saved games) goes through here. The file is scrambled and dressed up as a sound file; every
// operation unscrambles it into a plain working copy, works on that and scrambles it back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/records/RecordsDisk.h"
#include "game/sim/HighscoreTable.h"
#include "platform/Platform.h"

namespace gv {

// Paths as the game names them; NativePath turns the backslashes into this system's separator.
inline constexpr const char* kRecordsPath = "sound\\computer\\null.wav";
inline constexpr const char* kWorkingCopyPath = "sound\\computer\\null2.wav";
// Two games started at once take turns on the records through this lock file.
inline constexpr const char* kRecordsLockPath = "sound\\computer\\null.lock";

// The records' messages. Their caption is "CRITTICAL ERROR", spelled apart from the levels' one.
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

// What reading the records found.
enum class RecordsRead {
  Read,     // the records file was read
  Missing,  // there is no records file: nothing at all stands at its name
  Failed,   // something is there but could not be read (a file locked out, a directory, a read
            // error), or the working copy or the lock failed: the message said why
};

// What loading a skill's block found.
enum class SkillBlockLoad {
  Loaded,     // the table holds the block
  NoHeading,  // the records were read and the skill's heading is not in them: they are damaged
  NoRecords,  // there were no records to read, or they could not be read (the message said why)
};

class RecordsStore {
 public:
  // `folder` is the game folder; empty means the working directory, as the game runs.
  explicit RecordsStore(Platform platform, std::string folder = {});
  ~RecordsStore();
  RecordsStore(const RecordsStore&) = delete;
  RecordsStore& operator=(const RecordsStore&) = delete;

  // Holds the records lock while it lives (waiting for another game at most a couple of seconds,
  // then the operation fails and says another game is using the records). Every operation below
  // takes it; callers that make several calls that belong together (read, change, write back)
  // hold one guard around them.
  // Guards nest within one store. Never hold one while a dialog is open: another game waits for
  // it. A failure inside is shown when the outermost guard lets the lock go, for that reason; the
  // same failure again is not shown again until an operation has worked in between.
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
  // Nothing that was not read is ever stored: when reading the records, or making, writing or
  // reading the working copy fails, the records file stays exactly as it was, and a stop box
  // ("CRITTICAL ERROR") names the file and the reason. The working copy is made afresh by the
  // operation that uses it (whatever stood at its path is removed first, it is created
  // exclusively, mode 0600, without following a link), and only what this store wrote into it is
  // read back from it. The new records are made beside the records under a name of their own.

  // Whether there are records: a regular file that opens for reading (Read), nothing at all at
  // the name (Missing), or something there that cannot be read (Failed: the fault is told). Never
  // creates the file.
  RecordsRead FindRecords();
  // True when FindRecords finds records that can be read.
  bool RecordsExist() { return FindRecords() == RecordsRead::Read; }
  // Unscrambles the records file into the working copy (empty without a records file). False when
  // the records could not be read or the working copy could not be made.
  bool MakeWorkingCopy();
  // Scrambles the working copy this store wrote into the records file and deletes the copy. The
  // bytes go to a new file beside the records, flushed to the disk, and are renamed into place;
  // then the folder is flushed too, so a crash or a power cut leaves the old or the new records.
  // Whatever stood at the records' name (a link) is replaced, never written through.
  bool StoreWorkingCopy();
  // The first-use content, through the working copy into the records file (replacing any).
  bool WriteFreshRecords();
  // The first-use content, only when there is no records file at the moment of writing (another
  // game may have written its own first-use records since we looked, and records that are there
  // but cannot be read are never replaced).
  bool WriteFirstUseRecords();
  // No records: the first-use welcome, then first-use records (WriteFirstUseRecords). When the
  // welcome was shown before and its records could not be written, it is not shown again: the
  // fault has been told.
  bool WelcomeWithFirstUseRecords();
  // The welcome's first-use records could not be written (the fault was told).
  bool FirstUseFailed() const { return welcomeFailed_; }
  // Removes a working copy left behind by a crash, if there is one.
  void DeleteWorkingCopy();

  // The working copy's text (text mode), when it is the one this store wrote last and reads back
  // as written; nothing otherwise.
  std::optional<std::string> ReadWorkingCopy();
  // Writes the working copy anew (made afresh, see above).
  bool WriteWorkingCopy(const std::string& text);

  // The records' plain text as they are on disk now, through a working copy that is deleted again.
  RecordsRead ReadRecords(std::string& text);
  // Reads the records as they are on disk now and hands their text to `change` (nothing when there
  // is no records file); when it gives a new text, that is stored. All of it under the lock, so
  // a change is always made to the current records, never to what another game has replaced.
  // False when something failed (the records file is then as it was).
  using Change = std::function<std::optional<std::string>(const std::optional<std::string>&)>;
  bool Update(const Change& change);

  // ---- The statistics ----
  // Fills the three members from the statistics section (they stay as they were when there is
  // none) and tells whether a saved game is kept under `playerName`.
  bool ReadStatistics(int& singleGames, int& multiGames, std::string& playTimeText,
                      const std::string& playerName);
  // Rewrites lines 2 and 3 of the statistics section.
  void SaveGameCounters(int singleGames, int multiGames);
  // One more single-player or multiplayer game, counted on the records as they are now; the two
  // members get the counters that were stored (a counter at the largest value stays there).
  void CountGame(bool multiplayer, int& singleGames, int& multiGames);
  // Adds the play clock to the stored play time; nothing without a records file.
  void AddPlayTime(int hours, int minutes, int seconds);

  // ---- Skill blocks ----
  // Reads the block of `skill` into `table` through a working copy; the table is untouched unless
  // it was loaded. The single player options dialog and the highscore rules use it.
  SkillBlockLoad LoadSkillBlock(const std::string& skill, HighscoreTable& table);
  // Replaces the block of `skill` by `table` (the other lines are kept, empty lines dropped).
  void SaveSkillBlock(const std::string& skill, const HighscoreTable& table);

  // ---- Messages ----
  // A failure of the next operation is told even when the same fault was told before, with
  // `heading` as the first line of its box (the boss key that cannot save says so, always).
  void TellNextFailure(std::string heading);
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

  // The file calls go to `disk` from now on (the tests' faulty disks).
  void UseDisk(RecordsDisk& disk) { disk_ = &disk; }

 private:
  enum class Fault { Write, Read, Lock, Busy };
  void Acquire();
  void Release();
  // Takes the lock file's lock; false (the fault noted) when it cannot be had.
  bool Lock();
  // Notes the first failure of the running operation; shown when the lock is let go.
  bool Fail(const std::string& path, const std::string& reason, Fault kind = Fault::Write);
  bool FailErrno(const std::string& path, int error, Fault kind = Fault::Write);
  RecordsRead ReadRecordsFile(std::string& stored);
  void RemoveUnfinishedReplaces();
  // Writes `bytes` to a file made afresh at `path` for the user alone (mode 0600): whatever stood
  // there is removed first, and nothing is followed. Its device and inode go to `made`.
  bool WriteFresh(const std::string& path, const std::string& bytes, struct stat* made);

  Platform platform_;
  RecordsDisk* disk_;
  std::string recordsPath_, workingPath_, lockPath_;
  int lockFd_ = -1;
  int lockDepth_ = 0;
  bool locked_ = false;  // the running operation holds the lock; nothing is done without it
  // The working copy this store wrote last: its file and its bytes.
  bool haveCopy_ = false;
  struct stat copyStat_ {};
  std::string copyBytes_;
  bool recordsFound_ = false;   // whether the last working copy came from a records file
  std::string failure_;         // the message of the running operation's first failure
  std::string failureFault_;    // its file and reason
  std::string lastShown_;       // the fault told last, not told again until the records work
  bool copyMade_ = false;       // the running operation made a working copy
  bool reading_ = false;        // the running operation only reads
  std::string tellHeading_;     // set by TellNextFailure for the next operation
  bool welcomeFailed_ = false;  // the welcome was shown and its first-use records not written
};

}  // namespace gv
