// Level files, custom level sequences and the level start.
#include <gtest/gtest.h>

#include "game/present/Pictures.h"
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

TEST(LevelNames, OnlyPlainNamesStayInTheLevelsFolder) {
  for (const char* ok : {"lev1", "dm4", "my level", "a.b"}) EXPECT_TRUE(IsPlainLevelName(ok)) << ok;
  for (const char* bad : {"../x", "a/b", "a\\b", "..", "x..y", "/etc/passwd"})
    EXPECT_FALSE(IsPlainLevelName(bad)) << bad;
}

class LevelFileTest : public ::testing::Test {
 protected:
  Sim sim;
  Game& g = sim.game;

  // Loads `text` as a level of the given arena; the exit code, or 0 when the game goes on.
  int Load(const std::string& arena, const std::string& text) {
    g.settings.arenaSize = arena;
    const std::string path = "levels//" + WriteLevel("l", text) + ".gor";
    try {
      g.LoadLevelFile(path);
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

TEST_F(LevelFileTest, MissingFileStopsTheProgram) {
  try {
    g.LoadLevelFile("levels//no such level.gor");
    FAIL() << "no exit";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(sim.world.ui.boxes.size(), 1u);
  EXPECT_EQ(sim.world.ui.boxes[0].text,
            "File \"levels//no such level.gor\" not found!\nPlease reinstall Gorlids Vrakka."
            "\n\nTerminating program...");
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
      {"", {}},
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
    if (count > 0) {
      EXPECT_EQ(levels.Count(), count + 1);
    }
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

class StartLevelTest : public ::testing::Test {
 protected:
  Sim sim;
  Game& g = sim.game;
  std::string a = WriteLevel("a", LevelTextWith("normal", {{{3, 4}, 1}}));
  std::string b = WriteLevel("b", LevelTextWith("normal", {{{3, 4}, 2}}));
};

TEST_F(StartLevelTest, TwoNameSequenceWrapsIntoTheNextPass) {
  sim.Setup("single", "normal", 1, {a, b});
  g.match.foodState = 0;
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
  g.match.foodState = 2;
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
  for (const char* name : {"../secret", "sub/lev", "sub\\lev"}) {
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
