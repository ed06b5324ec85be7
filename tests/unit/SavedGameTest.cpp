// The boss key's saved game: what F4 writes, what the resume restores and removes, and records that
// cannot be resumed.
#include "game/records/SavedGame.h"
#include "game/resources/Pictures.h"
#include "support/RecordsFixture.h"

namespace gv::test {
namespace {

class SavedGame : public RecordsFolder {
 protected:
  SavedGame() { world.system.userName = "tester"; }

  // A single-player game on level 4 with a worm of 12 segments and a few odd values around.
  static void SetUpRunningGame(Game& g) {
    g.settings.mode = "single";
    g.settings.skill = "hard";
    g.settings.arenaSize = "normal";
    MatchState& m = g.match;
    m.levelIndex = 4;
    m.pass = 2;
    m.foodX = 160;
    m.foodY = 96;
    m.foodState = kFoodInsect;
    m.insect.kind = 2;
    m.insect.facing = 5;
    m.insect.wait = 7;
    m.insect.moveDir = -1;
    m.insect.targetX = 32;
    m.insect.targetY = 48;
    m.insect.lastX = 16;
    m.insect.lastY = 64;
    m.gateState = 2;
    m.gateCells[0] = {0, 14};
    m.gateCells[1] = {0, 15};
    m.hours = 0;
    m.minutes = 0;
    m.seconds = 20;
    g.cheeseX = 11;
    g.cheeseY = -4;
    Worm& w = g.worms[1];
    w.lives = 2;
    w.heading = "up";
    w.length = 12;
    for (int i = 1; i <= 12; ++i) {
      w.body[i] = {320, 160 + 16 * i};
      w.segmentDir[i] = "up";
    }
    w.score = 123;
    w.growth = 4;
    w.shield = -11;
    w.vrakkaTicks = 0;
  }

  int PressBossKey(Game& g, std::string& playerName) {
    try {
      BossKey(g, store, playerName);
    } catch (const ProcessExit& e) {
      return e.code;
    }
    ADD_FAILURE() << "the boss key came back";
    return -1;
  }

  static std::string WithTime(int h, int m, int s, const std::string& rest) {
    return "deaths\n1\n0\n" + std::to_string(h) + "\n" + std::to_string(m) + "\n" +
           std::to_string(s) + "\n" + rest;
  }
};

TEST_F(SavedGame, BossKeyThenResumeBringsTheGameBackAndRemovesTheRecord) {
  WriteRecords(WithTime(0, 59, 50, "easy\nsaves\nother\n1\nEND"));
  Game before(world.Platform_(), world.hooks);
  SetUpRunningGame(before);
  std::string playerName;
  EXPECT_EQ(PressBossKey(before, playerName), 1);
  EXPECT_EQ(playerName, "tester");
  // The play time was added too (with its carry), and the record stands after the others.
  const std::string saved = Records();
  EXPECT_EQ(saved.substr(0, 18), "deaths\n1\n0\n1\n0\n0\ne");
  EXPECT_NE(saved.find("saves\nother\n1\nEND\ntester\n160\n96\n"), std::string::npos);
  EXPECT_EQ(saved.substr(saved.size() - 4), "\nEND");

  // The next run.
  Game after(world.Platform_(), world.hooks);
  after.settings.mode = "saved";
  after.worms[1].body[12] = {999, 999};
  ASSERT_TRUE(LoadSavedGame(after, store, "tester"));
  const Worm& w = after.worms[1];
  EXPECT_EQ(w.length, 12);
  for (int i = 1; i <= 11; ++i) {
    EXPECT_EQ(w.body[i], before.worms[1].body[i]) << i;
    EXPECT_EQ(w.segmentDir[i], "up");
  }
  EXPECT_EQ(w.body[12].x, -20);  // the tail was not saved
  EXPECT_EQ(w.lives, 2);
  EXPECT_EQ(w.heading, "up");
  EXPECT_EQ(w.score, 123);
  EXPECT_EQ(w.growth, 4);
  EXPECT_EQ(w.shield, -11);
  EXPECT_EQ(after.match.levelIndex, 3);  // the level start moves it on to 4 again
  EXPECT_EQ(after.match.pass, 2);
  EXPECT_EQ(after.settings.skill, "hard");
  EXPECT_EQ(after.settings.mode, "saved");
  EXPECT_EQ(after.match.foodX, 160);
  EXPECT_EQ(after.match.foodState, 2);
  EXPECT_EQ(after.match.gateState, 2);
  EXPECT_EQ(after.match.gateCells[1], (Cell{0, 15}));
  EXPECT_EQ(after.cheeseX, 11);
  EXPECT_EQ(after.cheeseY, -4);
  const Insect& in = after.match.insect;
  EXPECT_EQ(in.kind, 2);
  EXPECT_EQ(in.moveDir, -1);
  EXPECT_EQ(in.lastY, 64);
  EXPECT_EQ(in.moveChance, 90);
  EXPECT_EQ(in.pace, 3);
  EXPECT_EQ(in.frame, 1);

  EXPECT_EQ(Records(), WithTime(1, 0, 0, "easy\nsaves\nother\n1\nEND\n"));
  EXPECT_FALSE(WorkingCopyLeft());
}

TEST_F(SavedGame, InsectPicturesFollowTheKind) {
  struct Case {
    int kind, chance, pace;
  };
  for (Case c : {Case{1, 60, 10}, Case{2, 90, 3}, Case{3, 40, 1}, Case{0, 40, 1}, Case{7, 40, 1}}) {
    SavedGameRecord rec;
    rec.length = 1;
    rec.insectKind = c.kind;
    Game g(world.Platform_(), world.hooks);
    ApplySavedGame(g, rec);
    EXPECT_EQ(g.match.insect.moveChance, c.chance) << c.kind;
    EXPECT_EQ(g.match.insect.pace, c.pace) << c.kind;
  }
}

TEST_F(SavedGame, BossKeyOutsideARunningSinglePlayerGameOnlyAddsThePlayTime) {
  struct Case {
    const char* mode;
    int lives;
  };
  for (Case c : {Case{"demo", 3}, Case{"deathmatch", 3}, Case{"vrakka", 2}, Case{"saved", 3},
                 Case{"single", 0}, Case{"single", -1}}) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.lives));
    WriteRecords(WithTime(0, 0, 0, "saves"));
    Game g(world.Platform_(), world.hooks);
    SetUpRunningGame(g);
    g.settings.mode = c.mode;
    g.worms[1].lives = c.lives;
    std::string playerName = "someone";
    EXPECT_EQ(PressBossKey(g, playerName), 1);
    EXPECT_EQ(Records(), WithTime(0, 0, 20, "saves"));
  }
}

TEST_F(SavedGame, BossKeyRefreshesThePlayerName) {
  struct Case {
    std::string user, before, after;
  };
  for (const Case& c :
       {Case{"anna", "old", "anna"}, Case{std::string(50, 'u'), "old", "old"},
        Case{std::string(49, 'u'), "old", std::string(49, 'u')}, Case{"", "", "Gorlids"}}) {
    world.system.userName = c.user;
    Game g(world.Platform_(), world.hooks);
    std::string playerName = c.before;
    PressBossKey(g, playerName);
    EXPECT_EQ(playerName, c.after);
  }
}

TEST_F(SavedGame, TheFirstOfTwoRecordsIsResumedAndTheSecondKept) {
  Game g(world.Platform_(), world.hooks);
  SetUpRunningGame(g);
  const std::string first = SavedGameText(g, "tester");
  g.worms[1].score = 7;
  const std::string second = SavedGameText(g, "tester");
  WriteRecords("deaths\n0\n0\n0\n0\n0\nsaves\n" + first + "\n" + second);

  Game resumed(world.Platform_(), world.hooks);
  ASSERT_TRUE(LoadSavedGame(resumed, store, "tester"));
  EXPECT_EQ(resumed.worms[1].score, 123);
  EXPECT_EQ(Records(), "deaths\n0\n0\n0\n0\n0\nsaves\n" + second + "\n");
  ASSERT_TRUE(LoadSavedGame(resumed, store, "tester"));
  EXPECT_EQ(resumed.worms[1].score, 7);
  EXPECT_EQ(Records(), "deaths\n0\n0\n0\n0\n0\nsaves\n");
}

TEST_F(SavedGame, ARecordThatCannotBeResumedStartsAFreshGameAndIsRemoved) {
  Game g(world.Platform_(), world.hooks);
  SetUpRunningGame(g);
  const std::string good = SavedGameText(g, "tester");
  const std::string lengthLine = "\nup\n12\n";
  const std::size_t at = good.find(lengthLine);
  ASSERT_NE(at, std::string::npos);
  auto withLength = [&](const std::string& n) {
    std::string s = good;
    s.replace(at, lengthLine.size(), "\nup\n" + n + "\n");
    return s;
  };
  struct Case {
    const char* what;
    std::string record;
  };
  const Case cases[] = {
      {"negative length", withLength("-5")},
      {"length the body cannot hold", withLength("301")},
      {"length far beyond the data", withLength("2000000000")},
      {"cut short", good.substr(0, good.size() / 2)},
      {"no number where one belongs", withLength("twelve")},
      {"no END", good.substr(0, good.size() - 3) + "FIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A record of someone else after it is only lost when the damaged one has no END of its own.
    const bool endless = c.record.find("END") == std::string::npos;
    WriteRecords("saves\n" + c.record + "\n" + (endless ? "" : "keep\n"));
    Game resumed(world.Platform_(), world.hooks);
    resumed.settings.mode = "saved";
    EXPECT_FALSE(LoadSavedGame(resumed, store, "tester"));
    EXPECT_EQ(resumed.settings.mode, "single");
    EXPECT_EQ(resumed.worms[1].length, 0);  // nothing was restored
    EXPECT_EQ(resumed.match.foodX, 0);
    EXPECT_EQ(Records(), endless ? "saves\n" : "saves\nkeep\n");
    EXPECT_FALSE(WorkingCopyLeft());
  }
}

TEST_F(SavedGame, ARecordGoneSinceTheMenuLookedChangesNothing) {
  WriteRecords("deaths\n0\n0\n0\n0\n0\nsaves\nsomeone\n1\nEND");
  const auto before = ReadBinaryFile(store.RecordsFile());
  Game g(world.Platform_(), world.hooks);
  g.settings.mode = "saved";
  EXPECT_FALSE(LoadSavedGame(g, store, "tester"));
  EXPECT_EQ(g.settings.mode, "single");
  EXPECT_EQ(ReadBinaryFile(store.RecordsFile()), before);
  EXPECT_FALSE(WorkingCopyLeft());
}

TEST_F(SavedGame, MissingRecordsAtTheResumeEndTheProgram) {
  Game g(world.Platform_(), world.hooks);
  ExpectStopExit([&] { LoadSavedGame(g, store, "tester"); },
                 "Cannot load SavedGame!  Please re-run Gorlids Vrakka\nprogram will terminate...");
}

TEST_F(SavedGame, AWormOfOneSegmentStartsWhereWorm1Starts) {
  SavedGameRecord rec;
  rec.length = 1;
  rec.heading = "left";
  Game g(world.Platform_(), world.hooks);
  ApplySavedGame(g, rec);
  EXPECT_EQ(g.worms[1].length, 1);
  EXPECT_EQ(g.worms[1].body[1], (Point{288, 224}));
  EXPECT_EQ(g.worms[1].segmentDir[1], "left");
}

}  // namespace
}  // namespace gv::test
