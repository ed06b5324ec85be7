// Records that cannot be lost: whatever goes wrong on the disk, in the folder or in a second game
// running at once, the records file holds the old records or the new ones, never less; and what
// went wrong is said.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <thread>

#include "game/dialogs/SinglePlayerOptionsDlg.h"
#include "game/records/Highscores.h"
#include "game/records/RecordsService.h"
#include "game/records/SavedGame.h"
#include "game/shell/WiredGame.h"
#include "support/LockHolder.h"
#include "support/RecordsFixture.h"

namespace gv::test {
namespace {

namespace fs = std::filesystem;
using Call = FaultyDisk::Call;

const char* kRecords =
    "deaths\n3\n2\n1\n4\n5\n"
    "easy\nEve\nhello\nFred\nGus\n3\n2\n1\n"
    "normal\nAnn\nold message\nBob\nCid\n30\n20\n10\n"
    "hard\nHal\nhi\nIda\nJo\n3\n2\n1\n"
    "saves\ntester\n1\nEND";

struct NoDialogs : RecordsDialogs {
  std::string RunNameEntry() override { return "x"; }
  std::string RunTopMessage() override { return "x"; }
};

class RecordsFaults : public RecordsFolder {
 protected:
  RecordsFaults() {
    world.system.userName = "tester";
    game.settings.mode = "single";
    game.settings.skill = "normal";
    game.worms[1].lives = 2;
    game.worms[1].length = 3;
    game.match.levelIndex = 2;
    game.match.pass = 1;
  }

  // Every operation that rewrites the records, as the game makes them.
  struct Operation {
    const char* what;
    std::function<void(RecordsFaults&)> run;
  };
  static std::vector<Operation> Rewriters() {
    return {
        {"counting a game",
         [](RecordsFaults& t) {
           int s = 0, m = 0;
           t.store.CountGame(false, s, m);
         }},
        {"the play time", [](RecordsFaults& t) { t.store.AddPlayTime(0, 1, 2); }},
        {"the game counters", [](RecordsFaults& t) { t.store.SaveGameCounters(9, 9); }},
        {"a highscore", [](RecordsFaults& t) { CheckHighscore(t.game, t.store, t.dialogs, 25); }},
        {"the boss key's saved game",
         [](RecordsFaults& t) { AppendSavedGame(t.game, t.store, "tester"); }},
        {"the resume", [](RecordsFaults& t) { LoadSavedGame(t.game, t.store, "tester"); }},
        {"first-use records after a corrupt block",
         [](RecordsFaults& t) { t.store.WriteFreshRecords(); }},
    };
  }

  // Every operation of a game on the records, the reading ones too, as the game makes them. The
  // boss key ends the program; its run comes back with the exit status.
  static std::vector<Operation> Everything() {
    std::vector<Operation> all = Rewriters();
    const Operation more[] = {
        {"the main menu's look",
         [](RecordsFaults& t) {
           RecordsService service{t.world.Platform_(), t.dialogs, t.folder};
           if (t.disk) service.store().UseDisk(*t.disk);
           int s = 0, m = 0;
           std::string time;
           service.CheckAtMainMenu("tester", s, m, time);
         }},
        {"the single player options",
         [](RecordsFaults& t) {
           CSinglePlayerOptionsDlg options(t.store, t.world.ui);
           options.OnInitDialog();
           options.OnSkill(CSinglePlayerOptionsDlg::kHard);
         }},
        {"the highscores at the start of a game",
         [](RecordsFaults& t) { LoadHighscores(t.game, t.store, t.dialogs); }},
        {"the boss key", [](RecordsFaults& t) { t.RunBossKey(); }},
    };
    all.insert(all.end(), std::begin(more), std::end(more));
    return all;
  }
  static bool IsBossKey(const Operation& op) { return std::string(op.what) == "the boss key"; }

  // F4 in the running single-player game; it must end the program with status 1.
  void RunBossKey() {
    std::string playerName;
    try {
      BossKey(game, store, playerName);
      ADD_FAILURE() << "the boss key came back";
    } catch (const ProcessExit& e) {
      EXPECT_EQ(e.code, 1);
    }
  }

  // The one box of an operation that failed: what failed, on which file and why, and that the
  // records were left; the boss key says the game could not be saved.
  void ExpectOneTrueBox(const std::string& file, const std::string& reason, bool bossKey) {
    ASSERT_EQ(world.ui.boxes.size(), 1u) << (world.ui.boxes.empty() ? "" : world.ui.boxes[0].text);
    if (bossKey) {
      EXPECT_EQ(world.ui.boxes[0].text.rfind(kGameNotSavedText, 0), 0u);
    }
    ExpectFailureBox(file, reason);
  }

  std::optional<std::string> Bytes() { return ReadBinaryFile(store.RecordsFile()); }
  // One operation that works, so that the next failure is told even if it is the last one again.
  void WorkOnce() {
    std::string text;
    ASSERT_NE(store.ReadRecords(text), RecordsRead::Failed);
  }

  WiredGame wired{world.Platform_(), world.hooks};
  Game& game = wired.game;
  NoDialogs dialogs;
  RecordsDisk* disk = nullptr;  // the disk of the stores the operations make for themselves
};

// ---- Never store what was not read ----

TEST_F(RecordsFaults, ADirectoryAtTheWorkingCopyLeavesTheRecordsAsTheyWere) {
  for (const Operation& op : Rewriters()) {
    SCOPED_TRACE(op.what);
    WriteRecords(kRecords);
    WorkOnce();
    fs::create_directories(store.WorkingCopyFile() + "/inside");
    const auto before = Bytes();
    op.run(*this);
    EXPECT_EQ(Bytes(), before);
    ExpectFailureBox("null2.wav", std::strerror(EISDIR));
    fs::remove_all(store.WorkingCopyFile());
  }
  // Reading says so too, and leaves the caller's members as they were.
  WorkOnce();
  fs::create_directories(store.WorkingCopyFile() + "/inside");
  int single = 7, multi = 8;
  std::string time = "kept";
  EXPECT_FALSE(store.ReadStatistics(single, multi, time, "tester"));
  EXPECT_EQ(single, 7);
  EXPECT_EQ(time, "kept");
  EXPECT_EQ(world.ui.boxes.at(0).text.rfind("Cannot read the records!\n", 0), 0u);
  ExpectFailureBox("null2.wav", std::strerror(EISDIR));
  // A fault that stays is told once, not at every operation after it, reading or writing.
  EXPECT_FALSE(store.ReadStatistics(single, multi, time, "tester"));
  store.AddPlayTime(0, 0, 1);
  EXPECT_TRUE(world.ui.boxes.empty());
  EXPECT_TRUE(fs::is_directory(store.WorkingCopyFile() + "/inside"));
}

TEST_F(RecordsFaults, AFailingDiskLeavesTheRecordsAsTheyWereAndSaysWhy) {
  struct Case {
    FaultyDisk::Fault fault;
    const char* file;
    bool reading;  // the box says the records could not be read
  };
  const Case cases[] = {
      {{Call::Write, "null2.wav", ENOSPC}, "null2.wav", false},     // full disk: the working copy
      {{Call::Write, kNewRecordsFile, ENOSPC}, "null.wav", false},  // ... the new records
      {{Call::Close, "null2.wav", EIO}, "null2.wav", false},
      {{Call::Fsync, kNewRecordsFile, EIO}, "null.wav", false},
      {{Call::Open, "null2.wav", EACCES}, "null2.wav", false},
      {{Call::Read, "null2.wav", EIO}, "null2.wav", false},  // the working copy cannot be read
      {{Call::Read, "null.wav", EIO}, "null.wav", true},     // nor the records
      {{Call::Rename, "null.wav", EXDEV}, "null.wav", false},
      // A stale working copy of another user that cannot be removed is never read instead.
      {{Call::Unlink, "null2.wav", EPERM}, "null2.wav", false},
  };
  FaultyDisk disk;
  store.UseDisk(disk);
  for (const Case& c : cases) {
    for (const Operation& op : Rewriters()) {
      // First-use records replace whatever is there without reading it.
      if (c.reading && std::string(op.what).rfind("first-use", 0) == 0) continue;
      SCOPED_TRACE(std::string(c.file) + " " + std::strerror(c.fault.error) + ": " + op.what);
      disk.fault.reset();
      WriteRecords(kRecords);
      WorkOnce();
      game.highscores = {};
      const auto before = Bytes();
      disk.fault = c.fault;
      op.run(*this);
      EXPECT_EQ(Bytes(), before);
      EXPECT_FALSE(NewRecordsLeft());
      ASSERT_FALSE(world.ui.boxes.empty());
      const ShownBox& box = world.ui.boxes.back();
      EXPECT_EQ(box.caption, "CRITTICAL ERROR");
      EXPECT_EQ(box.icon, MsgIcon::Stop);
      EXPECT_NE(box.text.find(std::string("/sound/computer/") + c.file + ": " +
                              std::strerror(c.fault.error)),
                std::string::npos)
          << box.text;
      EXPECT_EQ(box.text.rfind(c.reading ? "Cannot read the records!" : "Cannot write", 0), 0u)
          << box.text;
      world.ui.boxes.clear();
    }
  }
  // Records that are there but cannot be read are never replaced by first-use records.
  disk.fault = FaultyDisk::Fault{Call::Open, "null.wav", EACCES};
  const auto before = Bytes();
  EXPECT_FALSE(store.WriteFirstUseRecords());
  EXPECT_EQ(Bytes(), before);
  ExpectFailureBox("null.wav", std::strerror(EACCES));
  // With the fault gone the records work again.
  disk.fault.reset();
  store.AddPlayTime(0, 0, 1);
  EXPECT_EQ(Records().substr(0, 18), "deaths\n3\n2\n1\n4\n6\ne");
  EXPECT_TRUE(world.ui.boxes.empty());
}

TEST_F(RecordsFaults, AFaultIsToldOnceTrulyAndNeverTakenForDamageOrForNoRecords) {
  FaultyDisk disk;
  store.UseDisk(disk);
  this->disk = &disk;
  // The files each operation writes, in order, when all goes well.
  std::map<std::string, std::vector<std::string>> writes;
  for (const Operation& op : Everything()) {
    WriteRecords(kRecords);
    disk.calls.clear();
    op.run(*this);
    // A failed write of the new records is told on the records file.
    for (const auto& call : disk.CallsOn(Call::Write, "")) {
      const std::string name = fs::path(call.path).filename().string();
      writes[op.what].push_back(name.rfind(".gv", 0) == 0 ? "null.wav" : name);
    }
    world.ui.boxes.clear();
  }
  // A fault on the disk, or something put at the lock's name (undone by `unmake`).
  struct Case {
    std::string what;
    std::optional<FaultyDisk::Fault> fault;
    std::string file, reason;
    std::function<void()> make, unmake;
  };
  int pipeEnd = -1;
  std::vector<Case> cases = {
      {"a read that fails once the file is open",
       FaultyDisk::Fault{Call::Read, "null.wav", EIO},
       "null.wav",
       std::strerror(EIO),
       {},
       {}},
      {"records that are there but locked out",
       FaultyDisk::Fault{Call::Open, "null.wav", EACCES},
       "null.wav",
       std::strerror(EACCES),
       {},
       {}},
      {"a directory at the lock", std::nullopt, "null.lock", std::strerror(EISDIR),
       [&] {
         fs::remove(store.LockFile());
         fs::create_directory(store.LockFile());
       },
       [&] { fs::remove(store.LockFile()); }},
      // Held open at its other end, so that nothing waits for a writer even if it opened blocking.
      {"a named pipe at the lock", std::nullopt, "null.lock", "Not a regular file",
       [&] {
         fs::remove(store.LockFile());
         ASSERT_EQ(::mkfifo(store.LockFile().c_str(), 0600), 0);
         pipeEnd = ::open(store.LockFile().c_str(), O_RDWR | O_NONBLOCK);
       },
       [&] {
         ::close(pipeEnd);
         fs::remove(store.LockFile());
       }},
  };
  for (const Operation& op : Everything()) {
    // Every write of the operation in turn finds the disk full (the boss key's are those of its
    // save; the play time after it is another operation).
    const auto& files = writes[op.what];
    const int n = IsBossKey(op) ? 3 : static_cast<int>(files.size());
    ASSERT_GT(n, 0) << op.what;
    for (int k = 1; k <= n; ++k)
      cases.push_back({std::string(op.what) + ", write " + std::to_string(k),
                       FaultyDisk::Fault{Call::Write, "", ENOSPC, k},
                       files[k - 1],
                       std::strerror(ENOSPC),
                       {},
                       {}});
  }
  for (const Case& c : cases) {
    const bool fullDisk = c.fault && c.fault->call == Call::Write;
    for (const Operation& op : Everything()) {
      if (fullDisk && c.what.rfind(op.what, 0) != 0) continue;
      // First-use records replace whatever is there without reading it.
      if (c.file == "null.wav" && std::string(op.what).rfind("first-use", 0) == 0) continue;
      SCOPED_TRACE(c.what + ": " + op.what);
      disk.fault.reset();
      WriteRecords(kRecords);
      WorkOnce();
      game.highscores = {};
      const auto before = Bytes();
      disk.fault = c.fault;
      disk.matched = 0;
      if (c.make) c.make();
      op.run(*this);
      disk.fault.reset();
      if (c.unmake) c.unmake();
      EXPECT_EQ(Bytes(), before);
      EXPECT_FALSE(WorkingCopyLeft());
      ExpectOneTrueBox(c.file, c.reason, IsBossKey(op));
    }
  }
}

TEST_F(RecordsFaults, TheBossKeyThatCannotSaveSaysSoEveryTime) {
  WriteRecords(kRecords);
  const auto before = Bytes();
  fs::create_directory(store.WorkingCopyFile());
  // The fault was told already at the main menu; the boss key tells it again, twice over.
  RecordsService service{world.Platform_(), dialogs, folder};
  int single = 0, multi = 0;
  std::string time;
  service.CheckAtMainMenu("tester", single, multi, time);
  ExpectFailureBox("null2.wav", std::strerror(EISDIR));
  for (int i = 0; i < 2; ++i) {
    RunBossKey();
    EXPECT_EQ(Bytes(), before);
    ExpectOneTrueBox("null2.wav", std::strerror(EISDIR), true);
  }
  // Outside a single-player game there is nothing to save, and the fault is not told again.
  game.settings.mode = "demo";
  RunBossKey();
  EXPECT_TRUE(world.ui.boxes.empty());
}

TEST_F(RecordsFaults, TheBossKeyThatCannotSaveLeavesTheRecordsAndEndsTheProgram) {
  WriteRecords(kRecords);
  const auto before = Bytes();
  fs::create_directory(store.WorkingCopyFile());
  game.match.seconds = 30;
  std::string playerName;
  try {
    BossKey(game, store, playerName);
    FAIL() << "the boss key came back";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(Bytes(), before);  // not even the play time was added
  ExpectFailureBox("null2.wav", std::strerror(EISDIR));
}

// ---- Never follow a link or trust a stale file ----

TEST_F(RecordsFaults, ALinkInTheWayIsReplacedAndWhatItPointsToLeftAlone) {
  for (const auto* path : {&store.WorkingCopyFile(), &store.LockFile()}) {
    SCOPED_TRACE(*path);
    const std::string victim = folder + "/victim.txt";
    ASSERT_TRUE(WriteBinaryFile(victim, "precious"));
    WriteRecords(kRecords);
    fs::remove(*path);
    fs::create_symlink(victim, *path);
    store.SaveGameCounters(11, 12);
    EXPECT_EQ(ReadBinaryFile(victim), "precious");
    EXPECT_EQ(Records().substr(0, 12), "deaths\n11\n12");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store.RecordsFile())));
    EXPECT_FALSE(WorkingCopyLeft());
    EXPECT_TRUE(world.ui.boxes.empty());
    fs::remove(*path);
  }
  // A dangling link creates nothing where it points.
  fs::create_symlink(folder + "/nowhere", store.WorkingCopyFile());
  store.AddPlayTime(0, 0, 1);
  EXPECT_FALSE(fs::exists(folder + "/nowhere"));
}

TEST_F(RecordsFaults, TheWorkingCopyAndTheNewRecordsAreMadeAfreshForTheOwnerAlone) {
  WriteRecords(kRecords);
  ::chmod(store.RecordsFile().c_str(), 0640);
  // A stale working copy with other records in it.
  ASSERT_TRUE(WriteTextFile(store.WorkingCopyFile(), "deaths\n99\n99\n0\n0\n0\nsaves"));
  FaultyDisk disk;
  store.UseDisk(disk);
  int single = 0, multi = 0;
  std::string time;
  store.ReadStatistics(single, multi, time, "x");
  EXPECT_EQ(single, 3);  // what the records hold, not the stale copy
  store.CountGame(true, single, multi);
  EXPECT_EQ(multi, 3);
  for (const char* file : {"null2.wav", kNewRecordsFile}) {
    SCOPED_TRACE(file);
    const auto opens = disk.CallsOn(Call::Open, file);
    ASSERT_FALSE(opens.empty());
    const int wanted = O_CREAT | O_EXCL | O_NOFOLLOW;
    bool created = false;
    for (const auto& o : opens) {
      if (!(o.flags & O_CREAT)) continue;
      created = true;
      EXPECT_EQ(o.flags & wanted, wanted);
      EXPECT_EQ(o.mode, 0600u);
    }
    EXPECT_TRUE(created);
  }
  // The records file keeps the mode it had.
  struct stat st {};
  ASSERT_EQ(::stat(store.RecordsFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(RecordsFaults, NewRecordsLeftUnfinishedByAKilledGameGoAtTheNextWrite) {
  WriteRecords(kRecords);
  const std::string dir = folder + "/sound/computer/";
  ASSERT_TRUE(WriteBinaryFile(dir + ".gvk3x9q2", "half written"));
  // Not of ours: another name, and a link (never followed, never removed).
  ASSERT_TRUE(WriteBinaryFile(dir + ".gvnotes.txt", "the player's"));
  fs::create_symlink(folder + "/victim", dir + ".gvlink01");
  store.AddPlayTime(0, 0, 1);
  EXPECT_FALSE(fs::exists(dir + ".gvk3x9q2"));
  EXPECT_TRUE(fs::exists(dir + ".gvnotes.txt"));
  EXPECT_TRUE(fs::is_symlink(dir + ".gvlink01"));
  EXPECT_TRUE(world.ui.boxes.empty());
}

TEST_F(RecordsFaults, AWorkingCopyChangedBehindTheGamesBackIsNeverStored) {
  WriteRecords(kRecords);
  const auto before = Bytes();
  FaultyDisk disk;
  store.UseDisk(disk);
  // Between writing the working copy and reading it back, someone puts another file there.
  bool swapped = false;
  disk.before = [&](Call call, const std::string& path) {
    if (swapped || call != Call::Open || path != store.WorkingCopyFile()) return;
    if (!FileExists(path)) return;
    swapped = true;
    // Made while the working copy is still there, so it is surely another file.
    WriteTextFile(path + ".other", "deaths\n0\n0\n0\n0\n0\nsaves");
    fs::rename(path + ".other", path);
  };
  store.AddPlayTime(1, 0, 0);
  EXPECT_TRUE(swapped);
  EXPECT_EQ(Bytes(), before);
  ExpectFailureBox("null2.wav", "replaced by another file since this game wrote it");

  // A working copy this store did not write is not read at all.
  disk.before = nullptr;
  ASSERT_TRUE(WriteTextFile(store.WorkingCopyFile(), "deaths\n"));
  EXPECT_FALSE(store.ReadWorkingCopy().has_value());
  EXPECT_FALSE(store.StoreWorkingCopy());
  EXPECT_EQ(Bytes(), before);
  world.ui.boxes.clear();
}

// ---- Durable ----

TEST_F(RecordsFaults, TheNewRecordsReachTheDiskBeforeTheRenameAndTheFolderAfterIt) {
  WriteRecords(kRecords);
  FaultyDisk disk;
  store.UseDisk(disk);
  store.AddPlayTime(0, 0, 5);
  std::vector<std::string> order;
  const std::string dir = folder + "/sound/computer";
  for (const auto& c : disk.calls) {
    if (c.call == Call::Fsync && fs::path(c.path).filename().string().rfind(".gv", 0) == 0)
      order.push_back("flush new");
    if (c.call == Call::Rename) order.push_back("rename");
    if (c.call == Call::Fsync && c.path == dir) order.push_back("flush folder");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"flush new", "rename", "flush folder"}));
}

// ---- No lost updates between two running games ----

// A second game on the same folder enters its own highscore while ours types a name.
struct SecondGameDialogs : RecordsDialogs {
  std::function<void()> meanwhile;
  std::string name = "First", message = "mine";
  bool lockFreeWhileOpen = false;
  std::string lockPath;
  std::string RunNameEntry() override {
    // No lock is held while a dialog is open: another game can take it.
    const int fd = ::open(lockPath.c_str(), O_RDONLY);
    lockFreeWhileOpen = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    if (meanwhile) meanwhile();
    return name;
  }
  std::string RunTopMessage() override { return message; }
};

TEST_F(RecordsFaults, AHighscoreIsPlacedIntoTheTableAsItIsWhenTheNameIsIn) {
  struct Case {
    int ours, theirs;
    HighscoreTable after;
  };
  const Case cases[] = {
      // Both enter: theirs above ours, the old third place gone.
      {25, 28, {"Ann", "Other", "First", "old message", 30, 28, 25}},
      // Ours was first; theirs came first meanwhile: ours is second, their message stays.
      {40, 45, {"Other", "First", "Ann", "theirs", 45, 40, 30}},
      // Ours no longer makes the table: nothing of ours is written, theirs stays.
      {11, 12, {"Ann", "Bob", "Other", "old message", 30, 20, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ours);
    WriteRecords(kRecords);
    FakeWorld otherWorld;
    RecordsStore other{otherWorld.Platform_(), folder};
    WiredGame otherWired{otherWorld.Platform_(), otherWorld.hooks};
    Game& otherGame = otherWired.game;
    otherGame.settings.skill = "normal";
    otherGame.settings.mode = "single";
    SecondGameDialogs ours, theirs;
    theirs.name = "Other";
    theirs.message = "theirs";
    ours.lockPath = store.LockFile();
    game.worms[1].lives = 2;
    ours.meanwhile = [&] {
      otherGame.worms[1].lives = 0;
      otherGame.worms[1].score = c.theirs;
      LoadHighscores(otherGame, other, theirs);
    };
    LoadHighscores(game, store, ours);
    game.worms[1].lives = 0;
    game.worms[1].score = c.ours;
    LoadHighscores(game, store, ours);
    EXPECT_TRUE(ours.lockFreeWhileOpen);
    HighscoreTable stored;
    ASSERT_TRUE(records::ParseSkillBlock(Records(), "normal", stored));
    for (const HighscoreTable* t : {&stored, &game.highscores}) {
      EXPECT_EQ(t->name1, c.after.name1);
      EXPECT_EQ(t->name2, c.after.name2);
      EXPECT_EQ(t->name3, c.after.name3);
      EXPECT_EQ(t->message, c.after.message);
      EXPECT_EQ(t->score1, c.after.score1);
      EXPECT_EQ(t->score2, c.after.score2);
      EXPECT_EQ(t->score3, c.after.score3);
    }
  }
}

TEST_F(RecordsFaults, TwoGamesWithADirectoryAtTheLockLoseNoUpdate) {
  // Each operation with what it adds to the records: a game counted, a saved game.
  struct Case {
    const char* what;
    std::function<void(RecordsStore&)> run;
    std::function<int(const std::string&)> measure;
  };
  const Case cases[] = {
      {"counting a game",
       [](RecordsStore& s) {
         int single = 0, multi = 0;
         s.CountGame(false, single, multi);
       },
       [](const std::string& text) {
         records::Statistics stats;
         records::ParseStatistics(text, {}, stats);
         return static_cast<int>(stats.singleGames);
       }},
      {"the boss key's saved game", [this](RecordsStore& s) { AppendSavedGame(game, s, "tester"); },
       [](const std::string& text) {
         int ends = 0;
         records::LineReader r(text);
         for (std::string line; r.ReadLine(line);) ends += line == "END";
         return ends;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRecords(kRecords);
    const int before = c.measure(Records());
    fs::remove(store.LockFile());
    fs::create_directory(store.LockFile());
    // Two games started afresh, each with its own store.
    RecordsStore ours{world.Platform_(), folder};
    FakeWorld otherWorld;
    RecordsStore other{otherWorld.Platform_(), folder};
    // The other game makes its change while ours is under way: once ours has read the records and
    // writes its working copy.
    FaultyDisk disk;
    ours.UseDisk(disk);
    bool ran = false;
    disk.before = [&](Call call, const std::string&) {
      if (ran || call != Call::Write) return;
      ran = true;
      c.run(other);
    };
    c.run(ours);
    if (!ran) c.run(other);  // ours never got that far: the other game comes after it
    // Every change that did not say it failed is in the records.
    const int done =
        static_cast<int>(world.ui.boxes.empty()) + static_cast<int>(otherWorld.ui.boxes.empty());
    EXPECT_EQ(c.measure(Records()), before + done);
    // Neither could take the lock, and each says so.
    for (FakeWorld* w : {&world, &otherWorld}) {
      ASSERT_EQ(w->ui.boxes.size(), 1u);
      EXPECT_EQ(w->ui.boxes[0].text.rfind("Cannot lock the records!\n" + store.LockFile() + ": " +
                                              std::strerror(EISDIR) + "\n",
                                          0),
                0u)
          << w->ui.boxes[0].text;
    }
    world.ui.boxes.clear();
    fs::remove(store.LockFile());
  }
}

TEST_F(RecordsFaults, ANamedPipeAtTheLockNeverHoldsTheGameUp) {
  WriteRecords(kRecords);
  const auto before = Bytes();
  fs::remove(store.LockFile());
  ASSERT_EQ(::mkfifo(store.LockFile().c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread running([&] {
    int single = 0, multi = 0;
    store.CountGame(false, single, multi);
    done = true;
  });
  for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(done) << "the game waits for a writer at the lock";
  // Whatever waits is let go, so that the test ends either way.
  if (!done) ::close(::open(store.LockFile().c_str(), O_WRONLY | O_NONBLOCK));
  running.join();
  EXPECT_EQ(Bytes(), before);
  ExpectFailureBox("null.lock", "Not a regular file");
}

// Another game holding the records' lock (stopped in the middle of a change, say) never freezes
// this one: it waits a couple of seconds, then says another game is using the records and leaves
// them as they are. A lock let go within that time is simply waited for.
TEST_F(RecordsFaults, ALockHeldByAnotherGameIsWaitedForAWhileThenTold) {
  WriteRecords(kRecords);
  const auto before = Bytes();
  int single = 0, multi = 0;
  {
    LockHolder other(store.LockFile(), 10000);  // a game that blocks for good fails, not hangs
    ASSERT_TRUE(other.Holding());
    const auto start = std::chrono::steady_clock::now();
    store.CountGame(false, single, multi);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500))
        << "gave up at once";
    EXPECT_EQ(Bytes(), before);
    ASSERT_EQ(world.ui.boxes.size(), 1u);
    EXPECT_EQ(world.ui.boxes[0].text.rfind("Another game is using the records!\n", 0), 0u)
        << world.ui.boxes[0].text;
    ExpectFailureBox("null.lock", "held by another game for more than 2 seconds");
  }
  {
    LockHolder other(store.LockFile(), 300);
    ASSERT_TRUE(other.Holding());
    store.CountGame(false, single, multi);
    EXPECT_TRUE(world.ui.boxes.empty()) << world.ui.boxes[0].text;
    EXPECT_EQ(Records().rfind("deaths\n4\n2\n", 0), 0u) << Records();
  }
}

// ---- A vanished records file ----

TEST_F(RecordsFaults, TheBossKeyWithoutRecordsWritesFirstUseRecordsWithTheSavedGame) {
  std::string playerName;
  game.match.seconds = 20;
  try {
    BossKey(game, store, playerName);
  } catch (const ProcessExit&) {
  }
  std::string expected = records::FreshRecordsText() + "\n" + SavedGameText(game, "tester");
  expected.replace(0, 16, "deaths\n0\n0\n0\n0\n20");  // the play time was added after it
  EXPECT_EQ(Records(), expected);
  // It reads as records, with their tables and the saved game.
  RecordsService next{world.Platform_(), dialogs, folder};
  int single = 5, multi = 5;
  std::string time;
  EXPECT_EQ(next.CheckAtMainMenu("tester", single, multi, time), MenuRecordsCheck::SavedGame);
  EXPECT_EQ(single, 0);
  EXPECT_EQ(time, "0hr 0min ");
  HighscoreTable t;
  ASSERT_EQ(store.LoadSkillBlock("hard", t), SkillBlockLoad::Loaded);
  EXPECT_EQ(t.score1, 3);
  Game resumed{world.Platform_(), world.hooks};
  EXPECT_TRUE(LoadSavedGame(resumed, store, "tester"));
  EXPECT_EQ(resumed.worms[1].lives, 2);
}

TEST_F(RecordsFaults, SomethingElseWhereTheRecordsShouldBeIsToldOnceAndLeftAsItIs) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    std::string reason;
  };
  const Case cases[] = {
      {"a directory", [](const std::string& p) { fs::create_directories(p + "/inside"); },
       std::strerror(EISDIR)},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "Not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkOnce();
    c.make(store.RecordsFile());
    const auto kind = fs::status(store.RecordsFile()).type();
    EXPECT_FALSE(store.RecordsExist());
    std::string text = "unread";
    EXPECT_EQ(store.ReadRecords(text), RecordsRead::Failed);
    EXPECT_EQ(text, "unread");
    ExpectFailureBox("null.wav", c.reason);
    // A game from the main menu: one true box at its first look, no welcome, no "corrupt", and
    // nothing written over it; the game goes on with the tables it has.
    RecordsService service{world.Platform_(), dialogs, folder};
    int single = 4, multi = 5;
    std::string time = "kept";
    EXPECT_EQ(service.CheckAtMainMenu("tester", single, multi, time), MenuRecordsCheck::Read);
    EXPECT_EQ(time, "kept");
    ExpectFailureBox("null.wav", c.reason);
    service.CheckAtMainMenu("tester", single, multi, time);
    service.CountGame(false, single, multi);
    CSinglePlayerOptionsDlg options(service.store(), world.ui);
    options.OnInitDialog();
    EXPECT_EQ(options.name1, "Gorlids Vrakka");
    game.highscores = {"kept", "", "", "", 9, 8, 7};
    service.LoadHighscores(game);  // no "Cannot load highScores!": the program goes on
    EXPECT_EQ(game.highscores.name1, "kept");
    EXPECT_TRUE(world.ui.boxes.empty());
    EXPECT_EQ(fs::status(store.RecordsFile()).type(), kind);
    fs::remove_all(store.RecordsFile());
  }
}

TEST_F(RecordsFaults, FirstUseRecordsThatCannotBeWrittenAreWelcomedAndToldOnce) {
  // Nothing can be made in the folder: no records, and none can be written.
  FaultyDisk disk;
  disk.fault = FaultyDisk::Fault{Call::Open, "null2.wav", EACCES};
  RecordsService service{world.Platform_(), dialogs, folder};
  service.store().UseDisk(disk);
  int single = 0, multi = 0;
  std::string time;
  // The main menu's look, the one before the setup, the options dialog and the game's start.
  EXPECT_EQ(service.CheckAtMainMenu("tester", single, multi, time), MenuRecordsCheck::Fresh);
  EXPECT_EQ(service.CheckAtMainMenu("tester", single, multi, time), MenuRecordsCheck::Fresh);
  CSinglePlayerOptionsDlg options(service.store(), world.ui);
  options.OnInitDialog();
  options.OnSkill(CSinglePlayerOptionsDlg::kEasy);
  service.LoadHighscores(game);  // goes on: the fault was told
  ASSERT_EQ(world.ui.boxes.size(), 2u);
  EXPECT_EQ(world.ui.boxes[0].caption, "Welcome to Gorlids Vrakka!");
  world.ui.boxes.erase(world.ui.boxes.begin());
  ExpectFailureBox("null2.wav", std::strerror(EACCES));
  EXPECT_FALSE(fs::exists(store.RecordsFile()));
  // Once they can be written, they are.
  disk.fault.reset();
  EXPECT_EQ(service.CheckAtMainMenu("tester", single, multi, time), MenuRecordsCheck::Fresh);
  EXPECT_EQ(Records(), records::FreshRecordsText());
}

TEST_F(RecordsFaults, FirstUseRecordsDoNotReplaceThoseAnotherGameWroteMeanwhile) {
  EXPECT_FALSE(store.RecordsExist());
  WriteRecords(kRecords);  // the other game, while our welcome was open
  EXPECT_TRUE(store.WriteFirstUseRecords());
  EXPECT_EQ(Records(), kRecords);
}

// ---- No overflow from stored numbers ----

TEST_F(RecordsFaults, SavedNumbersOutOfRangeAreDamagedOrKeptInRange) {
  game.worms[1].length = 2;
  game.worms[1].heading = "up";
  game.worms[1].segmentDir[1] = "up";
  const std::string good = SavedGameText(game, "tester");
  // Lines of the record: 22 level index, 23 pass, 24 lives; the last four numbers before "END".
  auto withLine = [&](int line, const std::string& value) {
    std::vector<std::string> lines;
    records::LineReader r(good);
    for (std::string l; r.ReadLine(l);) lines.push_back(l);
    lines.at(line - 1) = value;
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  };
  struct Case {
    int line;
    const char* value;
    bool damaged;
  };
  for (Case c : {Case{22, "0", true}, Case{22, "10", true}, Case{22, "-2147483648", true},
                 Case{23, "0", true}, Case{23, "2147483647", true}, Case{23, "1000000", false},
                 Case{22, "9", false}}) {
    SCOPED_TRACE(std::to_string(c.line) + " = " + c.value);
    SavedGameRecord rec;
    EXPECT_EQ(ReadSavedGame("saves\n" + withLine(c.line, c.value), "tester", rec),
              c.damaged ? SavedGameLookup::Damaged : SavedGameLookup::Found);
  }
  // Score, growth, shield and positions stay where a step can still add to them.
  std::string big = "saves\n" + good;
  const std::size_t tail = big.rfind("\nEND");
  std::size_t at = tail;
  for (int i = 0; i < 4; ++i) at = big.rfind('\n', at - 1);
  big = big.substr(0, at) + "\n2147483647\n2147483647\n-2147483648\n2147483647\nEND";
  SavedGameRecord rec;
  ASSERT_EQ(ReadSavedGame(big, "tester", rec), SavedGameLookup::Found);
  EXPECT_EQ(rec.score, kSavedNumberLimit);
  EXPECT_EQ(rec.growth, kSavedNumberLimit);
  EXPECT_EQ(rec.shield, -kSavedNumberLimit);
  EXPECT_EQ(rec.vrakkaTicks, kSavedNumberLimit);

  // The stored play time at its largest stays there.
  EXPECT_EQ(records::AddPlayTimeText("deaths\n2147483647\n0\n2147483647\n59\n59\n", 5, 59, 59),
            "deaths\n2147483647\n0\n2147483647\n0\n0\n");
}

}  // namespace
}  // namespace gv::test
