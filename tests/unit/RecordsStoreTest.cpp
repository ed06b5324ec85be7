// The records file: scrambling and noise, the line reader, the statistics and block rewriters, and
// the file operations with their working copy, atomic replacement and lock.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "game/records/RecordsService.h"
#include "support/RecordsFixture.h"

namespace gv::test {
namespace {

using records::LineReader;

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Draws that make the scrambler write the same noise after every character: 0 gives 0xFE, 1 gives
// 0x7F, 3 gives 0x81, 6 gives none.
ScriptedRandom Draws(int value, int count) {
  ScriptedRandom r;
  for (int i = 0; i < count; ++i) r.script.push_back(value);
  return r;
}

TEST(RecordsScrambling, DeathsWithoutNoiseIsStoredAsGiven) {
  ScriptedRandom quiet = Draws(6, 6);
  EXPECT_EQ(records::Scramble("deaths", quiet), Bytes({0xE3, 0xE4, 0xE0, 0xF3, 0xE7, 0xF2}));
}

// Every row of both tables at its edges and inside, worked out by hand from the tables: digits
// +0x70, 0x60-0x7E +0x7F, 0x3A-0x5F +0x76, 0x80-0xA8 -0x40, 0x20-0x2F +0x10, the rest unchanged
// (a line feed goes to disk as CR LF).
TEST(RecordsScrambling, EveryCharacterClassHasItsKnownStoredBytes) {
  const std::string plain = std::string("09 5/!.:@AMZ[_`amz{~\t\n") +
                            Bytes({0x80, 0x9F, 0xA8, 0xA9, 0xB0, 0xFF, 0x1F, 0x01}) + "x";
  const std::string stored = Bytes({
      0xA0, 0xA9, 0x30, 0xA5, 0x3F, 0x31, 0x3E,        // 0 9 space 5 / ! .
      0xB0, 0xB6, 0xB7, 0xC3, 0xD0, 0xD1, 0xD5,        // : @ A M Z [ _
      0xDF, 0xE0, 0xEC, 0xF9, 0xFA, 0xFD,              // ` a m z { ~
      0x09, 0x0D, 0x0A,                                // tab, line feed as CR LF
      0x40, 0x5F, 0x68, 0xA9, 0xB0, 0xFF, 0x1F, 0x01,  // 0x80 0x9F 0xA8, then unchanged
      0xF7,                                            // x
  });
  ScriptedRandom quiet = Draws(6, static_cast<int>(plain.size()));
  EXPECT_EQ(records::Scramble(plain, quiet), stored);
  // Back again: plain 0xA9 and 0xB0 were stored unchanged and come back as '9' and ':'.
  std::string back = plain;
  back[back.find('\xA9')] = '9';
  back[back.find('\xB0')] = ':';
  EXPECT_EQ(records::Unscramble(stored), back);
}

TEST(RecordsScrambling, NoiseIsDroppedWhateverWasDrawn) {
  struct Case {
    int draw;
    int noise;  // -1: none
  };
  for (Case c : {Case{0, 0xFE}, Case{1, 0x7F}, Case{2, 0x7F}, Case{3, 0x81}, Case{5, 0x81},
                 Case{6, -1}, Case{11, -1}, Case{12, 0xFE}}) {
    SCOPED_TRACE(c.draw);
    ScriptedRandom r = Draws(c.draw, 3);
    const std::string stored = records::Scramble("a\nb", r);
    // The noise byte follows the CR LF pair of a line feed, never splits it.
    const std::string n = c.noise < 0 ? "" : Bytes({c.noise});
    EXPECT_EQ(stored, Bytes({0xE0}) + n + "\r\n" + n + Bytes({0xE1}) + n);
    EXPECT_EQ(records::Unscramble(stored), "a\nb");
  }
}

TEST(RecordsScrambling, NoiseComesAtHalfTheCharactersInTheGivenShares) {
  CRandom r;
  r.Seed(1234);
  const std::string stored = records::Scramble(std::string(12000, 'x'), r);
  int fe = 0, f7 = 0, x81 = 0;
  for (char ch : stored) {
    const auto b = static_cast<unsigned char>(ch);
    fe += b == 0xFE;
    f7 += b == 0x7F;
    x81 += b == 0x81;
  }
  EXPECT_NEAR(fe, 1000, 150);
  EXPECT_NEAR(f7, 2000, 200);
  EXPECT_NEAR(x81, 3000, 250);
}

TEST(RecordsScrambling, PrintableTextAndLineFeedsSurviveOtherBytesMayNot) {
  std::string printable;
  for (int c = 0x20; c <= 0x7E; ++c) printable.push_back(static_cast<char>(c));
  printable += "\n\t";
  CRandom r;
  EXPECT_EQ(records::Unscramble(records::Scramble(printable, r)), printable);

  // A stored 0x41 is a plain 0x81: noise, so gone.
  EXPECT_EQ(records::Unscramble(Bytes({0xE0, 0x41, 0xE1})), "ab");
  // Plain 0x7F and 0x81 are noise; plain 0xB0 comes back as 0x3A.
  EXPECT_EQ(records::UnscrambleByte(records::ScrambleByte(0xB0)), 0x3A);
  ScriptedRandom quiet = Draws(6, 3);
  EXPECT_EQ(records::Unscramble(records::Scramble(Bytes({0x7F, 'a', 0x81}), quiet)), "a");
}

TEST(RecordsScrambling, TextModeRulesApplyToTheStoredBytes) {
  // CR LF is one line feed; byte 26 ends the data.
  EXPECT_EQ(records::Unscramble(Bytes({0xE0, '\r', '\n', 0xE1, 26, 0xE2})), "a\nb");
}

TEST(RecordsLineReader, LinesHaveRoomFor199Characters) {
  const std::string long250(250, 'x'), exact199(199, 'y');
  const std::string text = long250 + "\n" + exact199 + "\nlast";
  LineReader r(text);
  std::string line;
  ASSERT_TRUE(r.ReadLine(line));
  EXPECT_EQ(line.size(), 199u);
  ASSERT_TRUE(r.ReadLine(line));
  EXPECT_EQ(line.size(), 51u);
  // A line that just fills the room still takes its own line feed with it.
  ASSERT_TRUE(r.ReadLine(line));
  EXPECT_EQ(line, exact199);
  ASSERT_TRUE(r.ReadLine(line));
  EXPECT_EQ(line, "last");
  EXPECT_FALSE(r.ReadLine(line));
}

TEST(RecordsLineReader, IntegersSkipWhiteSpaceAndAFailureEndsTheGroup) {
  LineReader r("  12\n\n-3 \t 7 rest of line\nnext\nabc\n5\n");
  int32_t a = 0, b = 0, c = 0;
  EXPECT_TRUE(r.ReadInts({&a, &b, &c}));
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -3);
  EXPECT_EQ(c, 7);
  r.SkipRestOfLine();
  std::string line;
  r.ReadLine(line);
  EXPECT_EQ(line, "next");
  int32_t x = 99, y = 99;
  EXPECT_FALSE(r.ReadInts({&x, &y}));
  EXPECT_EQ(x, 0);   // no number reads as 0
  EXPECT_EQ(y, 99);  // and the reading stops there
}

TEST(RecordsText, FreshContentIsLaidOutLineByLine) {
  const std::string fresh = records::FreshRecordsText();
  std::vector<std::string> lines;
  LineReader r(fresh);
  for (std::string l; r.ReadLine(l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0], "deaths");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(lines[i], "0");
  const char* skills[] = {"easy", "normal", "hard"};
  for (int b = 0; b < 3; ++b) {
    const int at = 6 + 8 * b;
    EXPECT_EQ(lines[at], skills[b]);
    EXPECT_EQ(lines[at + 1], "Gorlids Vrakka ");
    EXPECT_FALSE(lines[at + 2].empty());  // the maker line
    EXPECT_EQ(lines[at + 3], "Created By: ");
    EXPECT_EQ(lines[at + 4].back(), ' ');  // the author line ends in a space
    EXPECT_EQ(lines[at + 5], "3");
    EXPECT_EQ(lines[at + 6], "2");
    EXPECT_EQ(lines[at + 7], "1");
  }
  EXPECT_EQ(lines[30], "saves");
  EXPECT_NE(fresh.back(), '\n');
}

TEST(RecordsText, PlayTimeCarriesWithoutKeepingTheExcess) {
  struct Case {
    int h, m, s, addH, addM, addS;
    const char* time;  // the stored hours, minutes, seconds afterwards
  };
  for (Case c : {Case{0, 59, 50, 0, 0, 20, "1\n0\n0\n"}, Case{2, 5, 40, 0, 0, 10, "2\n5\n50\n"},
                 Case{0, 10, 59, 0, 0, 1, "0\n11\n0\n"}, Case{1, 30, 0, 2, 40, 0, "4\n0\n0\n"},
                 Case{0, 0, 0, 0, 0, 0, "0\n0\n0\n"}}) {
    const std::string text = "deaths\n4\n2\n" + std::to_string(c.h) + "\n" + std::to_string(c.m) +
                             "\n" + std::to_string(c.s) + "\neasy\n\nsaves";
    EXPECT_EQ(records::AddPlayTimeText(text, c.addH, c.addM, c.addS),
              std::string("deaths\n4\n2\n") + c.time + "easy\n\nsaves")
        << c.h << ":" << c.m << ":" << c.s;
  }
  // The first line is the heading whatever it says; a trailing line feed is kept.
  EXPECT_EQ(records::AddPlayTimeText("junk\n1 2 3 4 5\nx\n", 0, 0, 1),
            "deaths\n1\n2\n3\n4\n6\nx\n");
}

TEST(RecordsText, GameCountersReplaceLinesTwoAndThree) {
  EXPECT_EQ(records::RewriteGameCounters("deaths\n4\n2\n0\n\n1\n2\nsaves", 5, 3),
            "deaths\n5\n3\n0\n1\n2\nsaves\n");
  // A player called "deaths" further down keeps the lines after his name.
  EXPECT_EQ(records::RewriteGameCounters("deaths\n1\n1\nsaves\ndeaths\n7\n8\nEND", 2, 2),
            "deaths\n2\n2\nsaves\ndeaths\n7\n8\nEND\n");
}

TEST(RecordsText, StatisticsAndTheSavedGameLookup) {
  const std::string text = "deaths\n4\n9\n2\n5\n40\nTim\nsaves\nAnna\n1\nEND";
  records::Statistics stats;
  EXPECT_TRUE(records::ParseStatistics(text, "Anna", stats));
  EXPECT_EQ(stats.singleGames, 4);
  EXPECT_EQ(stats.multiGames, 9);
  EXPECT_EQ(stats.playTimeText, "2hr 5min ");
  // Only names after "saves" count: the first line of each record, never a line inside one.
  EXPECT_FALSE(records::ParseStatistics(text, "Tim", stats));
  for (const char* inside : {"1", "END"})
    EXPECT_FALSE(records::ParseStatistics(text, inside, stats));
  EXPECT_TRUE(records::ParseStatistics(text + "\n\n1\nEND", "1", stats));
  // No statistics section: the members stay, no saved game is found.
  records::Statistics kept{7, 8, "old"};
  EXPECT_FALSE(records::ParseStatistics("easy\nsaves\nAnna\n", "Anna", kept));
  EXPECT_EQ(kept.singleGames, 7);
  EXPECT_EQ(kept.playTimeText, "old");
}

TEST(RecordsText, SkillBlocksAreFoundByTheFirstEqualLine) {
  const std::string fresh = records::FreshRecordsText();
  HighscoreTable t;
  ASSERT_TRUE(records::ParseSkillBlock(fresh, "normal", t));
  EXPECT_EQ(t.name1, "Gorlids Vrakka ");
  EXPECT_EQ(t.name2, "Created By: ");
  EXPECT_EQ(t.score1, 3);
  EXPECT_EQ(t.score3, 1);

  // A player named "hard" in the easy block: the hard block starts at his name.
  const std::string text = "easy\nhard\nmsg\nb\nc\n30\n20\n10\nhard\nx\ny\nz\nw\n3\n2\n1\n";
  ASSERT_TRUE(records::ParseSkillBlock(text, "hard", t));
  EXPECT_EQ(t.name1, "msg");
  EXPECT_EQ(t.name3, "30");
  EXPECT_EQ(t.score1, 20);
  EXPECT_EQ(t.score2, 10);
  EXPECT_EQ(t.score3, 0);  // "hard" is no number

  HighscoreTable untouched{"n", "", "", "m", 5, 4, 3};
  EXPECT_FALSE(records::ParseSkillBlock("deaths\nsaves", "easy", untouched));
  EXPECT_EQ(untouched.score1, 5);
}

TEST(RecordsText, ValuesAreStoredInAFormTheLinesCanHold) {
  EXPECT_EQ(records::StorableLine("first\nsecond\r\nthird"), "first second third");
  EXPECT_EQ(records::StorableLine(""), " ");
  EXPECT_EQ(records::StorableLine(std::string(250, 'n')).size(), 199u);
  // Beyond ASCII only what the records file would not give back is replaced.
  struct Case {
    std::string value, stored;
  };
  for (const Case& c : {
           Case{"J\xC3\xBCrgen", "J?rgen"},  // typed here: 0xC3 would not come back
           Case{"\xDClrich \xA3\xFF", "\xDClrich \xA3\xFF"},  // a Windows-1252 name whose bytes do
           Case{"\xE9t\xE9", "?t?"},                          // ... and one whose bytes do not
           Case{"\xD7\x90", "\xD7\x90"},  // a UTF-8 character that comes back whole
           Case{std::string(198, 'n') + "\xD7\x90", std::string(198, 'n')},  // never cut in half
       }) {
    const std::string stored = records::StorableLine(c.value);
    EXPECT_EQ(stored, c.stored) << c.value;
    ScriptedRandom quiet = Draws(6, static_cast<int>(stored.size()));
    EXPECT_EQ(records::Unscramble(records::Scramble(stored, quiet)), stored) << c.value;
  }

  // However odd the values, the block stays eight lines and reads back.
  HighscoreTable t{std::string(300, 'a'), "b", "c", "two\nlines", 9, 8, 7};
  const std::string text = records::RewriteSkillBlock(records::FreshRecordsText(), "easy", t);
  HighscoreTable back;
  ASSERT_TRUE(records::ParseSkillBlock(text, "easy", back));
  EXPECT_EQ(back.message, "two lines");
  EXPECT_EQ(back.name1.size(), 199u);
  EXPECT_EQ(back.score1, 9);
  EXPECT_EQ(back.score3, 7);
  ASSERT_TRUE(records::ParseSkillBlock(text, "normal", back));
  EXPECT_EQ(back.score1, 3);

  // A Windows-1252 name moves down a place with its bytes as they were.
  const std::string windows = "easy\nAnn\nhi\n\xDClrich\nCid\n30\n20\n10\n";
  HighscoreTable moved;
  ASSERT_TRUE(records::ParseSkillBlock(windows, "easy", moved));
  moved = {"New", moved.name1, moved.name2, "gg", 40, 30, 20};
  EXPECT_EQ(records::RewriteSkillBlock(windows, "easy", moved),
            "easy\nNew\ngg\nAnn\n\xDClrich\n40\n30\n20\n");
}

// ---- The files ----

TEST_F(RecordsFolder, FreshRecordsGoToTheRecordsFileAndNoWorkingCopyIsLeft) {
  EXPECT_FALSE(store.RecordsExist());
  store.WriteFreshRecords();
  EXPECT_TRUE(store.RecordsExist());
  EXPECT_EQ(Records(), records::FreshRecordsText());
  EXPECT_FALSE(WorkingCopyLeft());
  EXPECT_FALSE(FileExists(store.RecordsFile() + ".new"));
  EXPECT_EQ(std::filesystem::path(store.RecordsFile()).filename(), "null.wav");
  EXPECT_EQ(std::filesystem::path(store.WorkingCopyFile()).filename(), "null2.wav");
}

TEST_F(RecordsFolder, WorkingCopyIsPlainWindowsTextAndEmptyWithoutRecords) {
  store.MakeWorkingCopy();
  ASSERT_TRUE(WorkingCopyLeft());
  EXPECT_EQ(ReadBinaryFile(store.WorkingCopyFile()), "");

  WriteRecords("deaths\n1\n");
  store.MakeWorkingCopy();
  EXPECT_EQ(ReadBinaryFile(store.WorkingCopyFile()), "deaths\r\n1\r\n");
}

TEST_F(RecordsFolder, StatisticsRoundTripThroughTheScrambledFile) {
  WriteRecords(records::FreshRecordsText());
  store.SaveGameCounters(3, 1);
  store.AddPlayTime(0, 59, 50);
  store.AddPlayTime(0, 0, 20);
  int single = 0, multi = 0;
  std::string time;
  EXPECT_FALSE(store.ReadStatistics(single, multi, time, "tester"));
  EXPECT_EQ(single, 3);
  EXPECT_EQ(multi, 1);
  EXPECT_EQ(time, "1hr 0min ");
  EXPECT_FALSE(WorkingCopyLeft());
  // Counters rewrite the file with a line feed after "saves"; the blocks are as they were.
  std::string expected = records::FreshRecordsText() + "\n";
  expected.replace(0, std::string("deaths\n0\n0\n0\n0\n0\n").size(), "deaths\n3\n1\n1\n0\n0\n");
  EXPECT_EQ(Records(), expected);
}

TEST_F(RecordsFolder, PlayTimeNeedsARecordsFile) {
  store.AddPlayTime(1, 2, 3);
  EXPECT_FALSE(store.RecordsExist());
  EXPECT_FALSE(WorkingCopyLeft());
}

TEST_F(RecordsFolder, ARecordsFileThatCannotBeReplacedStaysWhole) {
  WriteRecords(records::FreshRecordsText());
  const auto before = ReadBinaryFile(store.RecordsFile());
  // No file can be made beside the records: the new bytes cannot be written.
  FaultyDisk disk;
  disk.fault = FaultyDisk::Fault{FaultyDisk::Call::Open, kNewRecordsFile, ENOSPC};
  store.UseDisk(disk);
  store.SaveGameCounters(5, 5);
  EXPECT_EQ(ReadBinaryFile(store.RecordsFile()), before);
  EXPECT_FALSE(WorkingCopyLeft());
}

TEST_F(RecordsFolder, OperationsWaitForTheRecordsLock) {
  WriteRecords(records::FreshRecordsText());
  // Another game holds the lock (an open file of its own, as a second process would have).
  const int other = ::open(store.LockFile().c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);

  std::atomic<bool> done{false};
  std::thread game([&] {
    store.SaveGameCounters(8, 9);
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_FALSE(done);
  EXPECT_FALSE(WorkingCopyLeft());  // it has not even made its working copy yet
  ::flock(other, LOCK_UN);
  ::close(other);
  game.join();
  EXPECT_TRUE(done);
  int single = 0, multi = 0;
  std::string time;
  store.ReadStatistics(single, multi, time, "x");
  EXPECT_EQ(single, 8);
  EXPECT_EQ(multi, 9);
}

TEST_F(RecordsFolder, CorruptRecordsAreResetWithTheirMessage) {
  WriteRecords("deaths\n5\n5\n1\n1\n1\nsaves\ntester\nEND");
  store.ResetCorruptRecords();
  ASSERT_EQ(world.ui.boxes.size(), 1u);
  EXPECT_EQ(world.ui.boxes[0].caption, "CRITTICAL ERROR");
  EXPECT_EQ(world.ui.boxes[0].text,
            "Highscores and other important information were found to\nbe corrupt!\nI will now "
            "reset all information for first use...");
  EXPECT_EQ(world.ui.boxes[0].icon, MsgIcon::Stop);
  EXPECT_EQ(Records(), records::FreshRecordsText());
}

// ---- The main menu's check ----

class MenuCheck : public RecordsFolder {
 protected:
  struct NoDialogs : RecordsDialogs {
    std::string RunNameEntry() override { return "x"; }
    std::string RunTopMessage() override { return "x"; }
  } dialogs;
  RecordsService service{world.Platform_(), dialogs, folder};
  int single = 0, multi = 0;
  std::string time;
};

TEST_F(MenuCheck, MissingRecordsWelcomeThePlayerOnceAndReadNothing) {
  EXPECT_EQ(service.CheckAtMainMenu("tester", single, multi, time), MenuRecordsCheck::Fresh);
  ASSERT_EQ(world.ui.boxes.size(), 1u);
  EXPECT_EQ(world.ui.boxes[0].caption, "Welcome to Gorlids Vrakka!");
  EXPECT_EQ(world.ui.boxes[0].text, kWelcomeText);
  EXPECT_EQ(world.ui.boxes[0].icon, MsgIcon::Stop);
  EXPECT_EQ(time, "");
  EXPECT_EQ(Records(), records::FreshRecordsText());

  EXPECT_EQ(service.CheckAtMainMenu("tester", single, multi, time), MenuRecordsCheck::Read);
  EXPECT_EQ(world.ui.boxes.size(), 1u);
  EXPECT_EQ(time, "0hr 0min ");
}

TEST_F(MenuCheck, ASavedGameUnderTheUserNameIsAnnouncedAndSetUpForTheResume) {
  WriteRecords("deaths\n2\n1\n0\n7\n0\nsaves\nanna\n1\nEND");
  EXPECT_EQ(service.CheckAtMainMenu("anna", single, multi, time), MenuRecordsCheck::SavedGame);
  ASSERT_EQ(world.ui.boxes.size(), 1u);
  EXPECT_EQ(world.ui.boxes[0].text, "You have a saved game");
  EXPECT_EQ(world.ui.boxes[0].caption, "anna");
  EXPECT_EQ(world.ui.boxes[0].icon, MsgIcon::None);
  EXPECT_EQ(single, 2);
  EXPECT_EQ(time, "0hr 7min ");
  EXPECT_EQ(service.CheckAtMainMenu("Anna", single, multi, time), MenuRecordsCheck::Read);

  GameSettings copy;
  copy.skill = "hard";
  RecordsService::SetUpResume(copy);
  EXPECT_EQ(copy.mode, "saved");
  EXPECT_EQ(copy.arenaSize, "normal");
  EXPECT_EQ(copy.wormCount, 1);
  EXPECT_EQ(copy.rounds, 1);
  EXPECT_EQ(copy.levelCount, 9);
  EXPECT_EQ(copy.levels.Count(), 10);
  EXPECT_EQ(copy.levels[9], "lev9");
  EXPECT_EQ(copy.skill, "hard");
}

TEST_F(MenuCheck, GamesAreCountedOnTheRecordsAsTheyAreNow) {
  WriteRecords("deaths\n4\n6\n0\n0\n0\nsaves");
  // A second game on the same folder read the same counters when its menu opened.
  FakeWorld otherWorld;
  RecordsService other{otherWorld.Platform_(), dialogs, folder};
  int otherSingle = 0, otherMulti = 0;
  ASSERT_EQ(service.CheckAtMainMenu("x", single, multi, time), MenuRecordsCheck::Read);
  ASSERT_EQ(other.CheckAtMainMenu("x", otherSingle, otherMulti, time), MenuRecordsCheck::Read);
  service.CountGame(false, single, multi);
  other.CountGame(false, otherSingle, otherMulti);
  other.CountGame(true, otherSingle, otherMulti);
  EXPECT_EQ(single, 5);
  EXPECT_EQ(otherSingle, 6);  // both games were counted
  EXPECT_EQ(otherMulti, 7);
  int s = 0, m = 0;
  store.ReadStatistics(s, m, time, "x");
  EXPECT_EQ(s, 6);
  EXPECT_EQ(m, 7);

  // A counter at the largest value stays there.
  WriteRecords("deaths\n2147483647\n2147483647\n0\n0\n0\nsaves");
  service.CountGame(true, single, multi);
  EXPECT_EQ(multi, INT32_MAX);
  store.ReadStatistics(s, m, time, "x");
  EXPECT_EQ(m, INT32_MAX);
  EXPECT_TRUE(world.ui.boxes.empty());
}

}  // namespace
}  // namespace gv::test
