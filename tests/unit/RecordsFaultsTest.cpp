// Records that cannot be lost: whatever goes wrong on the disk, in the folder or in a second game
// running at once, the records file holds the old records or the new ones, never less; and what
// went wrong is said.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "game/records/Highscores.h"
#include "game/records/RecordsService.h"
#include "game/records/SavedGame.h"
#include "game/shell/WiredGame.h"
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

  std::optional<std::string> Bytes() { return ReadBinaryFile(store.RecordsFile()); }
  // One operation that works, so that the next failure is told even if it is the last one again.
  void WorkOnce() {
    std::string text;
    ASSERT_NE(store.ReadRecords(text), RecordsRead::Failed);
  }

  WiredGame wired{world.Platform_(), world.hooks};
  Game& game = wired.game;
  NoDialogs dialogs;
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
      {{Call::Write, "null2.wav", ENOSPC}, "null2.wav", false},  // full disk: the working copy
      {{Call::Write, "null.wav.new", ENOSPC}, "null.wav.new", false},  // ... the new records
      {{Call::Close, "null2.wav", EIO}, "null2.wav", false},
      {{Call::Fsync, "null.wav.new", EIO}, "null.wav.new", false},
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
      EXPECT_FALSE(FileExists(store.NewRecordsFile()));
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
  for (const auto* path : {&store.WorkingCopyFile(), &store.NewRecordsFile(), &store.LockFile()}) {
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
  for (const char* file : {"null2.wav", "null.wav.new"}) {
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
    if (c.call == Call::Fsync && c.path == store.NewRecordsFile()) order.push_back("flush new");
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
  ASSERT_TRUE(store.LoadSkillBlock("hard", t));
  EXPECT_EQ(t.score1, 3);
  Game resumed{world.Platform_(), world.hooks};
  EXPECT_TRUE(LoadSavedGame(resumed, store, "tester"));
  EXPECT_EQ(resumed.worms[1].lives, 2);
}

TEST_F(RecordsFaults, ADirectoryWhereTheRecordsShouldBeCountsAsMissing) {
  fs::create_directories(store.RecordsFile() + "/inside");
  EXPECT_FALSE(store.RecordsExist());
  std::string text = "unread";
  EXPECT_EQ(store.ReadRecords(text), RecordsRead::Missing);
  EXPECT_EQ(text, "unread");
  // The welcome cannot write over it and says so; the directory stays.
  RecordsService service{world.Platform_(), dialogs, folder};
  int single = 0, multi = 0;
  std::string time;
  EXPECT_EQ(service.CheckAtMainMenu("tester", single, multi, time), MenuRecordsCheck::Fresh);
  ASSERT_EQ(world.ui.boxes.size(), 2u);
  EXPECT_EQ(world.ui.boxes[0].caption, "Welcome to Gorlids Vrakka!");
  world.ui.boxes.erase(world.ui.boxes.begin());
  ExpectFailureBox("null.wav", std::strerror(EISDIR));
  EXPECT_TRUE(fs::is_directory(store.RecordsFile() + "/inside"));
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
