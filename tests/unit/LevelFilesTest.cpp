// Level files, custom level sequences and the level start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

#include "game/resources/Pictures.h"
#include "game/sim/LevelFiles.h"
#include "support/SimFixture.h"

namespace gv::test {
namespace {

TEST(ParseLevelText, AcceptsAnyWhitespaceBetweenNumbers) {
  const LevelText t = ParseLevelText("normal\n  1 0\n\n 9\t3\r\n  \n 2 ", 100);
  EXPECT_EQ(t.arenaWord, "normal");
  EXPECT_EQ(t.values, (std::vector<int>{1, 0, 9, 3, 2}));
  EXPECT_EQ(ParseLevelText("large\r\n4", 100).arenaWord, "large");
  const LevelText numbersFirst = ParseLevelText("1 2\n3 4 5", 2);  // line 1 is the word, always
  EXPECT_EQ(numbersFirst.arenaWord, "1 2");
  EXPECT_EQ(numbersFirst.values, (std::vector<int>{3, 4}));
}

TEST(ParseLevelText, StopsAtTheFirstNonNumberAndClampsValuesIntoTheTileRange) {
  struct Case {
    const char* text;
    std::vector<int> values;
  };
  const Case cases[] = {
      {"normal\n1 2 x 3", {1, 2}},
      {"normal\n1 2.5 3", {1, 2}},
      {"normal\n-4 12 +7 1000000", {0, 9, 7, 9}},
      {"normal\n1 99999999999999999999 1", {1}},  // too big for an integer ends the data
      {"normal\n", {}},
      {"normal", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseLevelText(c.text, 2000).values, c.values);
  }
  EXPECT_EQ(ParseLevelText(std::string(150, 'n') + "\n1", 10).arenaWord, std::string(99, 'n'));
}

TEST(LevelNames, OnlyAbsoluteNamesAndDotDotStepsLeaveTheLevelsFolder) {
  for (const char* ok : {"lev1", "dm4", "my level", "a.b", "a..b", "..x", "x..", "...", "sub/inner",
                         "sub\\inner", "sub/a..b/c", "./lev1", ""})
    EXPECT_TRUE(StaysInLevelsFolder(ok)) << ok;
  for (const char* bad :
       {"..", "../x", "a/../b", "a\\..\\b", "sub/..", "x\\..", "/etc/passwd", "\\x", "//x"})
    EXPECT_FALSE(StaysInLevelsFolder(bad)) << bad;
  EXPECT_FALSE(StaysInLevelsFolder(std::string("lev1\0/../x", 10)));
}

// A scratch folder of the test's own, removed at the end.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path = std::filesystem::temp_directory_path() /
           ("gv-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

class LevelFileTest : public ::testing::Test {
 protected:
  Sim sim;
  Game& g = sim.game;

  // Loads `text` as a level of the given arena; the exit code, or 0 when the game goes on.
  int Load(const std::string& arena, const std::string& text) {
    g.settings.arenaSize = arena;
    const std::string name = WriteLevel("l", text);
    try {
      g.LoadLevel(name);
    } catch (const ProcessExit& e) {
      return e.code;
    }
    return 0;
  }
};

TEST_F(LevelFileTest, NormalNumbersRunDownColumns1To39FromRow1) {
  std::string text = "normal\n";
  for (int k = 0; k < 39 * 29; ++k) text += std::to_string(k % 7) + " ";
  EXPECT_EQ(Load("normal", text), 0);
  EXPECT_EQ(g.normalGrid[1][1], 0);
  EXPECT_EQ(g.normalGrid[1][2], 1);
  EXPECT_EQ(g.normalGrid[1][29], 28 % 7);
  EXPECT_EQ(g.normalGrid[2][1], 29 % 7);
  EXPECT_EQ(g.normalGrid[39][29], (39 * 29 - 1) % 7);
  EXPECT_EQ(g.normalGrid[0][5], 0);  // column 0 and row 0 are never read
  EXPECT_EQ(g.normalGrid[5][0], 0);
  EXPECT_TRUE(sim.world.ui.boxes.empty());
}

TEST_F(LevelFileTest, LargeNumbersFillTheWholeGridAndLeaveTheNormalOne) {
  g.normalGrid[3][3] = 6;
  std::string text = "large\r\n";
  for (int k = 0; k < 50 * 37; ++k) text += std::to_string(k % 5) + "\r\n";
  EXPECT_EQ(Load("large", text), 0);
  EXPECT_EQ(g.largeGrid[0][0], 0);
  EXPECT_EQ(g.largeGrid[0][36], 36 % 5);
  EXPECT_EQ(g.largeGrid[1][0], 37 % 5);
  EXPECT_EQ(g.largeGrid[49][36], (50 * 37 - 1) % 5);
  EXPECT_EQ(g.normalGrid[3][3], 6);
}

TEST_F(LevelFileTest, ShortOrGarbledFileKeepsTheCellsItDoesNotReach) {
  for (auto& col : g.normalGrid) col.fill(5);
  EXPECT_EQ(Load("normal", "normal\n0 0 20 -3 oops 1 1"), 0);
  EXPECT_EQ(g.normalGrid[1][1], 0);
  EXPECT_EQ(g.normalGrid[1][3], 9);
  EXPECT_EQ(g.normalGrid[1][4], 0);
  EXPECT_EQ(g.normalGrid[1][5], 5);
  EXPECT_EQ(g.normalGrid[39][29], 5);
}

TEST_F(LevelFileTest, WrongArenaWordStopsTheProgram) {
  EXPECT_EQ(Load("normal", LevelTextWith("large")), 1);
  ASSERT_EQ(sim.world.ui.boxes.size(), 1u);
  const ShownBox& box = sim.world.ui.boxes[0];
  const std::string path = "levels//" + WriteLevel("l", "") + ".gor";
  EXPECT_EQ(box.text, "Level \"" + path +
                          "\" is alarge arena!\nMake sure all arenas in your levels.txt are the "
                          "same\nsize and follow the server settings.\n\nTerminating program...");
  EXPECT_EQ(box.caption, "CRITICAL ERROR");
  EXPECT_EQ(box.icon, MsgIcon::Stop);
  EXPECT_EQ(Load("large", "large \n1"), 1);  // exact comparison: a trailing space is wrong too
}

// A missing level is not found; anything in its place that is not a regular file (a folder would
// read as an empty file, a FIFO would hang the game, an endless device take all its memory) is
// there but cannot be read, and the box says why. Either way the program stops.
TEST_F(LevelFileTest, MissingOrIrregularFileStopsTheProgram) {
  const std::filesystem::path dir = "levels/irregular";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  ASSERT_EQ(::mkfifo((dir / "fifo.gor").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.gor");
  // A node of its own with /dev/urandom's numbers, never the system's.
  ASSERT_EQ(::mknod((dir / "random.gor").c_str(), S_IFCHR | 0600, makedev(1, 9)), 0);
  std::filesystem::create_symlink(dir / "gone.gor", dir / "dangling.gor");
  const std::string notFound = "not found!";
  const std::string notRegular = "cannot be read: Not a regular file.";
  const std::pair<std::string, std::string> cases[] = {
      {"no such level", notFound},      {"irregular/dangling", notFound},
      {"irregular/fifo", notRegular},   {"irregular/folder", "cannot be read: Is a directory."},
      {"irregular/random", notRegular},
  };
  for (const auto& [name, what] : cases) {
    SCOPED_TRACE(name);
    const std::string path = "levels//" + name + ".gor";
    Sim s;
    s.game.settings.arenaSize = "normal";
    try {
      s.game.LoadLevel(name);
      FAIL() << "no exit";
    } catch (const ProcessExit& e) {
      EXPECT_EQ(e.code, 1);
    }
    ASSERT_EQ(s.world.ui.boxes.size(), 1u);
    EXPECT_EQ(s.world.ui.boxes[0].text, "File \"" + path + "\" " + what +
                                            "\nPlease reinstall Gorlids Vrakka."
                                            "\n\nTerminating program...");
    EXPECT_EQ(s.world.ui.boxes[0].caption, "CRITICAL ERROR");
    EXPECT_EQ(s.world.ui.boxes[0].icon, MsgIcon::Stop);
  }
}

TEST_F(LevelFileTest, LevelFileOver64KbStopsTheProgram) {
  std::string text = LevelTextWith("normal", {{{2, 2}, 3}});
  text += std::string(kMaxLevelFileBytes - EncodeText(text).size(), ' ');
  EXPECT_EQ(Load("normal", text), 0);  // 64 KB exactly still loads
  EXPECT_EQ(g.normalGrid[2][2], 3);
  EXPECT_TRUE(sim.world.ui.boxes.empty());

  EXPECT_EQ(Load("normal", text + " "), 1);
  ASSERT_EQ(sim.world.ui.boxes.size(), 1u);
  const std::string path = "levels//" + WriteLevel("l", text + " ") + ".gor";
  EXPECT_EQ(sim.world.ui.boxes[0].text,
            "Level \"" + path +
                "\" is too large!\nA level file holds at most 64 KB.\n\nTerminating program...");
  EXPECT_EQ(sim.world.ui.boxes[0].caption, "CRITICAL ERROR");
  EXPECT_EQ(sim.world.ui.boxes[0].icon, MsgIcon::Stop);
}

TEST(ReadSequenceFile, OneLevelPerLineWithoutTheEmptyLastLine) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"one\n\ntwo\n", {"one", "", "two"}},  // an empty line inside the file is a level
      {"\n\nthree", {"", "", "three"}},
  };
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string file = std::string(info->name()) + "_MyLevels.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(WriteBinaryFile(file, c.text));
    Sim sim;
    CheckedVector<std::string> levels;
    int count = -1;
    EXPECT_TRUE(sim.game.ReadSequenceFile(file, levels, count));
    EXPECT_EQ(count, static_cast<int>(c.names.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(levels[i + 1], c.names[i]);
    EXPECT_EQ(levels.Count(), count + 1);
    EXPECT_TRUE(sim.world.ui.boxes.empty());
  }
  ASSERT_TRUE(WriteTextFile(file, std::string(250, 'x') + "\n"));
  Sim sim;
  CheckedVector<std::string> levels;
  int count = 0;
  EXPECT_TRUE(sim.game.ReadSequenceFile(file, levels, count));
  EXPECT_EQ(levels[1], std::string(199, 'x'));
  DeleteFile(file);
}

TEST(ReadSequenceFile, MissingFileIsReportedAndFails) {
  Sim sim;
  CheckedVector<std::string> levels;
  int count = 7;
  EXPECT_FALSE(sim.game.ReadSequenceFile("no such sequence.txt", levels, count));
  EXPECT_EQ(count, 7);
  ASSERT_EQ(sim.world.ui.boxes.size(), 1u);
  EXPECT_EQ(sim.world.ui.boxes[0].text,
            "Custom maps file not found!  Please re-check the file name");
  EXPECT_EQ(sim.world.ui.boxes[0].caption, "Illegal file name");
  EXPECT_EQ(sim.world.ui.boxes[0].icon, MsgIcon::Stop);
}

// What is not a regular file is there but cannot be read, and the box says why; reading it
// neither hangs (a FIFO without a writer) nor takes all memory (an endless device); too large a
// file and one without a single level name are refused with their own messages. Every refusal
// leaves the list as it was.
TEST(ReadSequenceFile, RefusesWhatIsNotASmallRegularFileWithNames) {
  ScratchDir dir;
  const std::string fifo = dir / "fifo.txt", folder = dir / "folder.txt", zero = dir / "zero.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder);
  // A node of its own with /dev/zero's numbers, never the system's.
  ASSERT_EQ(::mknod(zero.c_str(), S_IFCHR | 0600, makedev(1, 5)), 0);
  const std::string big = dir / "big.txt", limit = dir / "limit.txt";
  ASSERT_TRUE(WriteBinaryFile(big, std::string(kMaxSequenceFileBytes + 1, 'x')));
  ASSERT_TRUE(WriteBinaryFile(limit, std::string(kMaxSequenceFileBytes, 'x')));
  const std::string empty = dir / "empty.txt", blank = dir / "blank.txt";
  ASSERT_TRUE(WriteBinaryFile(empty, ""));
  ASSERT_TRUE(WriteBinaryFile(blank, "\r\n\r\n"));

  const auto unreadable = [](const std::string& file, const std::string& reason) {
    return "Custom maps file \"" + file + "\" cannot be read: " + reason +
           ".  Please re-check the file name";
  };
  const std::string noNames =
      "Custom maps file holds no level names!  Please re-check the file name";
  struct Case {
    std::string file, text, caption;
  };
  const Case cases[] = {
      {fifo, unreadable(fifo, "Not a regular file"), "Illegal file name"},
      {folder, unreadable(folder, "Is a directory"), "Illegal file name"},
      {zero, unreadable(zero, "Not a regular file"), "Illegal file name"},
      {big,
       "Custom maps file \"" + big +
           "\" is too large!\nA level sequence holds at most 1 MB.\n\nPlease re-check the file "
           "name.",
       "CRITICAL ERROR"},
      {empty, noNames, "Illegal file name"},
      {blank, noNames, "Illegal file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Sim sim;
    CheckedVector<std::string> levels(3);
    levels[1] = "kept";
    int count = 2;
    EXPECT_FALSE(sim.game.ReadSequenceFile(c.file, levels, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(levels.Count(), 3);
    EXPECT_EQ(levels[1], "kept");
    ASSERT_EQ(sim.world.ui.boxes.size(), 1u);
    EXPECT_EQ(sim.world.ui.boxes[0].text, c.text);
    EXPECT_EQ(sim.world.ui.boxes[0].caption, c.caption);
    EXPECT_EQ(sim.world.ui.boxes[0].icon, MsgIcon::Stop);
  }
  Sim sim;
  CheckedVector<std::string> levels;
  int count = 0;
  EXPECT_TRUE(sim.game.ReadSequenceFile(limit, levels, count));  // 1 MB exactly is allowed
  EXPECT_EQ(count, 1);
}

class StartLevelTest : public ::testing::Test {
 protected:
  Sim sim;
  Game& g = sim.game;
  std::string a = WriteLevel("a", LevelTextWith("normal", {{{3, 4}, 1}}));
  std::string b = WriteLevel("b", LevelTextWith("normal", {{{3, 4}, 2}}));
};

TEST_F(StartLevelTest, TwoNameSequenceWrapsIntoTheNextPass) {
  sim.Setup("single", "normal", 1, {a, b});
  g.match.foodState = kFoodOnBoard;
  g.match.gateState = 9;
  g.match.praiseDue = g.match.flawlessDue = g.match.gateTurn = 1;
  std::vector<std::pair<int, int>> played;  // (pass, grid value that tells the level)
  for (int i = 0; i < 3; ++i) {
    g.StartLevel();
    played.emplace_back(g.match.pass, g.normalGrid[3][4]);
  }
  EXPECT_EQ(played, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}}));
  EXPECT_EQ(g.worms[1].sprites, g.worms[2].sprites);  // pass 2 is orange
  EXPECT_EQ(g.match.gateState, 0);
  EXPECT_EQ(g.match.praiseDue + g.match.flawlessDue + g.match.gateTurn, 0);
  EXPECT_EQ(g.match.foodState, 1);
  EXPECT_EQ(g.worms[1].body[1], (Point{288, 224}));
  EXPECT_EQ(sim.world.system.cursorMoves.size(), 3u);
  EXPECT_EQ(sim.world.system.cursorMoves[0], std::make_pair(0, 0));
  int invalidates = 0;
  for (const DrawOp& op : sim.world.screen.ops) invalidates += op.kind == DrawOp::Invalidate;
  EXPECT_EQ(invalidates, 3);
  EXPECT_TRUE(sim.world.hooks.calls.empty());  // no countdown in single player here
}

TEST_F(StartLevelTest, FifthPassTurnsTheBonusModeOnAndTheWormGrey) {
  sim.Setup("single", "normal", 1, {a});
  g.match.levelIndex = 1;
  g.match.pass = 4;
  g.StartLevel();
  EXPECT_EQ(g.match.pass, 5);
  EXPECT_EQ(g.match.bonusMode, -1);
  EXPECT_EQ(g.worms[1].sprites, pic::kGreySet);
}

TEST_F(StartLevelTest, MultiplayerCountsDownEachRoundAndEscapeLeaves) {
  sim.Setup("deathmatch", "normal", 2, {a, b}, 3, 2);
  g.StartLevel();
  EXPECT_EQ(sim.world.hooks.calls, (std::vector<std::string>{"countdown 1 2"}));
  EXPECT_EQ(g.match.levelIndex, 1);
  g.worms[2].body[1] = {0, 0};
  sim.world.hooks.countdownEscape = true;
  EXPECT_THROW(g.StartLevel(), ProcessExit);
  EXPECT_EQ(sim.world.hooks.calls,
            (std::vector<std::string>{"countdown 1 2", "countdown 2 2", "exit"}));
  EXPECT_EQ(g.match.levelIndex, 1);  // round 2 replays the level
}

TEST_F(StartLevelTest, ResumedGameKeepsItsWormsFoodAndGate) {
  sim.Setup("saved", "normal", 1, {a, b});
  g.match.levelIndex = 1;
  g.match.gateState = 25;
  g.match.foodState = kFoodInsect;
  g.worms[1].body[1] = {64, 64};
  g.worms[1].length = 30;
  g.StartLevel();
  EXPECT_EQ(g.normalGrid[3][4], 2);
  EXPECT_EQ(g.match.gateState, 25);
  EXPECT_EQ(g.match.foodState, 2);
  EXPECT_EQ(g.worms[1].body[1], (Point{64, 64}));
  EXPECT_EQ(g.worms[1].length, 30);
}

TEST_F(StartLevelTest, NamesReachingOutOfTheLevelsFolderAreNotFound) {
  for (const char* name : {"../secret", "sub/../../secret", "sub\\..\\..\\secret", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    Sim s;
    s.Setup("single", "normal", 1, {name});
    try {
      s.game.StartLevel();
      FAIL() << "no exit";
    } catch (const ProcessExit& e) {
      EXPECT_EQ(e.code, 1);
    }
    ASSERT_EQ(s.world.ui.boxes.size(), 1u);
    EXPECT_EQ(s.world.ui.boxes[0].text, "File \"levels//" + std::string(name) +
                                            ".gor\" not found!\nPlease reinstall Gorlids "
                                            "Vrakka.\n\nTerminating program...");
  }
}

TEST_F(StartLevelTest, NamesInSubfoldersAndWithDotsInsideLoad) {
  const std::string sub = a + "_sub";
  std::filesystem::create_directories("levels/" + sub);
  ASSERT_TRUE(
      WriteTextFile("levels/" + sub + "/inner.gor", LevelTextWith("normal", {{{3, 4}, 5}})));
  const std::string dots = WriteLevel("a..b", LevelTextWith("normal", {{{3, 4}, 6}}));
  sim.Setup("single", "normal", 1, {sub + "/inner", sub + "\\inner", dots});
  std::vector<int> played;
  for (int i = 0; i < 3; ++i) {
    g.StartLevel();
    played.push_back(g.normalGrid[3][4]);
  }
  EXPECT_EQ(played, (std::vector<int>{5, 5, 6}));
  EXPECT_TRUE(sim.world.ui.boxes.empty());
  std::filesystem::remove_all("levels/" + sub);
}

// Multiplayer games always play pass 1: rounding the sequence starts it again from its first
// level without a new pass, without the bonus mode and without changing worm 1's colours.
TEST_F(StartLevelTest, MultiplayerWrapsStayAtTheirPass) {
  sim.Setup("deathmatch", "normal", 2, {a, b});
  for (int startPass : {1, 4}) {
    SCOPED_TRACE(startPass);
    g.match.pass = startPass;
    g.match.bonusMode = 0;
    g.match.levelIndex = 0;
    g.worms[1].sprites = g.worms[0].sprites;
    std::vector<int> played;
    for (int match = 0; match < 6; ++match) {
      g.match.round = 0;  // each start begins a new match on the next level
      g.StartLevel();
      played.push_back(g.normalGrid[3][4]);
    }
    EXPECT_EQ(played, (std::vector<int>{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(g.match.pass, startPass);
    EXPECT_EQ(g.match.bonusMode, 0);
    EXPECT_EQ(g.worms[1].sprites, g.worms[0].sprites);
  }
  // So the next single-player game begins at pass 1, green, without insects on every meal.
  g.settings.wormCount = 1;
  g.settings.mode = "single";
  g.NewGameReset();
  EXPECT_EQ(g.match.pass, 1);
  EXPECT_EQ(g.worms[1].sprites, g.worms[0].sprites);
}

TEST_F(StartLevelTest, EmptySequenceEndsInTheVectorIndexReport) {
  sim.Setup("single", "normal", 1, {});
  CheckedVectorExit() = [](int code) { throw ProcessExit{code}; };
  testing::internal::CaptureStderr();
  EXPECT_THROW(g.StartLevel(), ProcessExit);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Illegal vector index:1 max index =0\n");
  CheckedVectorExit() = nullptr;
}

}  // namespace
}  // namespace gv::test
