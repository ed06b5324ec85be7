// Demo mode, the demo mouse and the Slimey command; and computer worms playing a whole match.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/resources/Pictures.h"
#include "game/shell/WiredGame.h"
#include "platform/KeyCodes.h"
#include "platform/TextFile.h"
#include "support/FakePlatform.h"

namespace gv {
namespace {

using test::FakeWorld;

// Writes levels/<name>.gor: an open arena with a barrier on each of the given cells.
void WriteLevel(const std::string& name, bool large, const std::vector<Cell>& barriers) {
  std::filesystem::create_directories("levels");
  const int firstCol = large ? 0 : 1, cols = large ? kLargeCols : 39,
            rows = large ? kLargeRows : 29;
  const int firstRow = large ? 0 : 1;
  std::string text = large ? "large\n" : "normal\n";
  for (int c = firstCol; c < firstCol + cols; ++c)
    for (int r = firstRow; r < firstRow + rows; ++r) {
      const bool barrier =
          std::find(barriers.begin(), barriers.end(), Cell{c, r}) != barriers.end();
      text += barrier ? "2 " : "0 ";
    }
  ASSERT_TRUE(WriteTextFile("levels/" + name + ".gor", text + "\n"));
}

// A game folder of the test's own, entered for its length: test processes running side by side
// never share a level file.
class OwnGameFolder {
 public:
  OwnGameFolder() : old_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gv_demo_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::current_path(dir_);
  }
  ~OwnGameFolder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path old_, dir_;
};

class Demo : public testing::Test {
 protected:
  OwnGameFolder folder;
  FakeWorld world;
  WiredGame wired{world.Platform_(), world.hooks};
  Game& game = wired.game;

  void SetUp() override {
    // Each level marks itself with a barrier in its own column of row 20.
    for (int k = 1; k <= 3; ++k) WriteLevel("demotest" + std::to_string(k), false, {{30 + k, 20}});
    game.settings.arenaSize = "normal";
    game.settings.skill = "normal";
    game.settings.mode = "single";
    game.settings.wormCount = 1;
    game.settings.lives = 3;
    game.settings.levels.Resize(4);
    for (int k = 1; k <= 3; ++k) game.settings.levels[k] = "demotest" + std::to_string(k);
    game.settings.levelCount = 3;
  }

  // The level the normal grid holds, by its marker; 0 for none.
  int LoadedLevel() const {
    for (int k = 1; k <= 3; ++k)
      if (game.normalGrid[30 + k][20] > 0) return k;
    return 0;
  }

  // A single-player game that has just been lost on `level`.
  void LoseGameOn(int level) {
    game.match.levelIndex = level;
    Worm& worm = game.worms[1];
    worm.lives = -1;
    worm.score = 2000;
    worm.steerSteps = 33;
    worm.wandering = 1;
  }

  bool Called(const std::string& call) const { return world.hooks.Count(call) > 0; }
};

TEST_F(Demo, StartsOnTheLevelWhereTheGameWasLostWithAFreshMatch) {
  LoseGameOn(2);
  wired.computer.StartDemo();
  EXPECT_EQ(game.match.levelIndex, 2);
  EXPECT_EQ(LoadedLevel(), 2);
  EXPECT_EQ(game.settings.mode, "demo");
  EXPECT_EQ(game.settings.wormCount, 1);
  const Worm& slimey = game.worms[1];
  EXPECT_EQ(slimey.computerSteered, 1);
  EXPECT_EQ(slimey.wandering, 0);
  EXPECT_EQ(slimey.steerSteps, 0);
  EXPECT_EQ(slimey.lives, 3);
  EXPECT_EQ(slimey.score, 0);
  EXPECT_EQ(slimey.body[1], (Point{288, 224}));
  EXPECT_EQ(world.timers.running, (std::map<int, int>{{1, 50}, {3, 1000}}));
  EXPECT_FALSE(Called("highscores"));
}

TEST_F(Demo, KeepsTheLargeArenaOfTheLastGame) {
  WriteLevel("demotestbig", true, {});
  game.settings.arenaSize = "large";
  game.settings.levels.Resize(2);
  game.settings.levels[1] = "demotestbig";
  game.settings.levelCount = 1;
  LoseGameOn(1);
  wired.computer.StartDemo();
  EXPECT_EQ(game.settings.arenaSize, "large");
  EXPECT_EQ(game.worms[1].body[1], (Point{368, 272}));
}

// Boxes Slimey in against the left wall so its next step kills it.
void Trap(Game& game) {
  for (auto [c, r] : {std::pair{1, 9}, {1, 11}, {2, 10}}) game.normalGrid[c][r] = 1;
  Worm& slimey = game.worms[1];
  slimey.body[1] = {16, 160};
  slimey.length = 1;
  slimey.growth = 0;
  slimey.heading = "left";
  slimey.shield = 0;
}

TEST_F(Demo, LastLifeLostShowsNoFatalityAndTheDemoRestartsTenSecondsLater) {
  LoseGameOn(3);
  wired.computer.StartDemo();
  game.worms[1].lives = 1;
  Trap(game);
  game.OnTimer(Game::kStepTimer);
  EXPECT_EQ(game.worms[1].lives, 0);
  EXPECT_FALSE(Called("fatality"));
  EXPECT_FALSE(Called("highscores"));

  for (int s = 0; s < 10; ++s) game.OnTimer(Game::kClockTimer);
  EXPECT_EQ(game.worms[1].lives, -1) << "still counting down";
  game.OnTimer(Game::kClockTimer);
  EXPECT_EQ(game.worms[1].lives, 3);
  EXPECT_EQ(game.settings.mode, "demo");
  EXPECT_EQ(LoadedLevel(), 3);
  EXPECT_EQ(game.normalGrid[2][10], 0) << "the level was loaded afresh";
  EXPECT_FALSE(Called("fatality"));
}

TEST_F(Demo, AKeyStopsSlimeyWhereItIsAndTheDemoComesBack) {
  LoseGameOn(1);
  wired.computer.StartDemo();
  game.OnTimer(Game::kStepTimer);
  game.OnKeyDown(vk::kF2);  // only ends the demo; no new game
  EXPECT_EQ(game.settings.mode, "single");
  EXPECT_EQ(game.worms[1].lives, 0);
  EXPECT_EQ(game.worms[1].computerSteered, 0);
  EXPECT_TRUE(world.hooks.calls.empty()) << "no new game was started";
  const Point stopped = game.worms[1].body[1];
  game.OnTimer(Game::kStepTimer);
  EXPECT_EQ(game.worms[1].body[1], stopped);

  for (int s = 0; s < 11; ++s) game.OnTimer(Game::kClockTimer);
  EXPECT_EQ(game.settings.mode, "demo");
  EXPECT_EQ(game.worms[1].computerSteered, 1);
}

TEST_F(Demo, SlimeyCommandRestartsASinglePlayerGameWithoutAHighscoreCheck) {
  for (const std::string mode : {"single", "demo"}) {
    SCOPED_TRACE(mode);
    world.system.sleeps.clear();
    game.settings.mode = mode;
    game.worms[1].lives = 2;
    game.worms[1].score = 2000;
    game.match.levelIndex = 3;
    wired.computer.SlimeyCommand();
    EXPECT_EQ(world.system.sleeps, std::vector<int>{1500});
    EXPECT_EQ(game.settings.mode, "demo");
    EXPECT_EQ(game.match.levelIndex, 3);
    EXPECT_EQ(LoadedLevel(), 3);
    EXPECT_EQ(game.worms[1].score, 0);
  }
  EXPECT_TRUE(world.ui.boxes.empty());
  EXPECT_FALSE(Called("highscores"));
  EXPECT_FALSE(Called("fatality"));
}

TEST_F(Demo, SlimeyCommandOutsideSingleAndDemoOnlySaysSo) {
  for (const std::string mode : {"deathmatch", "vrakka", "saved"}) {
    SCOPED_TRACE(mode);
    world.system.sleeps.clear();
    world.ui.boxes.clear();
    game.settings.mode = mode;
    wired.computer.SlimeyCommand();
    EXPECT_EQ(world.system.sleeps, std::vector<int>{1500});
    ASSERT_EQ(world.ui.boxes.size(), 1u);
    EXPECT_EQ(world.ui.boxes[0].text, "Slimey can only play in single player mode.");
    EXPECT_EQ(world.ui.boxes[0].caption, "GV Bot");
    EXPECT_EQ(world.ui.boxes[0].icon, MsgIcon::None);
    EXPECT_EQ(world.ui.boxes[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(game.settings.mode, mode);
  }
  EXPECT_TRUE(world.timers.log.empty());
}

TEST_F(Demo, MouseDoesNothingOutsideTheDemo) {
  for (const std::string mode : {"single", "deathmatch", "vrakka", "saved"}) {
    SCOPED_TRACE(mode);
    game.settings.mode = mode;
    wired.computer.OnMouseDown(100, 100, false);
    wired.computer.OnMouseDown(100, 100, true);
    wired.computer.OnMouseDown(200, 200, true);
    game.normalGrid[12][12] = 4;
    wired.computer.OnMouseDown(200, 200, true);
    EXPECT_EQ(game.normalGrid[6][6], 0);
    EXPECT_EQ(game.normalGrid[12][12], 4);
    EXPECT_EQ(game.worms[1].wandering, 0);
  }
  EXPECT_TRUE(world.screen.ops.empty());
  EXPECT_EQ(world.random.draws, 0);
}

TEST_F(Demo, LeftClickSendsSlimeyToTheClickedCell) {
  game.settings.mode = "demo";
  Worm& slimey = game.worms[1];
  slimey.steerSteps = 70;
  slimey.body[1] = {160, 160};
  slimey.length = 1;
  slimey.heading = "down";
  game.match.foodX = 400, game.match.foodY = 400;
  wired.computer.OnMouseDown(37, 50, false);
  EXPECT_EQ(slimey.wandering, 1);
  EXPECT_EQ(slimey.steerSteps, 0);
  EXPECT_EQ(slimey.wanderX, 32);
  EXPECT_EQ(slimey.wanderY, 48);
  wired.computer.SteerWorm(1);
  EXPECT_EQ(slimey.heading, "left") << "away from the food, towards the click";
}

TEST_F(Demo, RightClickTogglesABarrierOnInnerCellsOfTheNormalGrid) {
  game.settings.mode = "demo";
  // Column 0, row 0, column 39 and row 28 are wall: nothing happens there.
  for (auto [x, y] : {std::pair{15, 100}, {100, 15}, {624, 100}, {100, 448}}) {
    wired.computer.OnMouseDown(x, y, true);
    EXPECT_EQ(game.normalGrid[x / 16][y / 16], 0) << x << "," << y;
  }
  EXPECT_TRUE(world.screen.ops.empty());

  world.random.script = {4};  // tile 5
  wired.computer.OnMouseDown(16, 16, true);
  EXPECT_EQ(game.normalGrid[1][1], 5);
  EXPECT_EQ(world.screen.PictureAt(16, 16), pic::kBarrier[5]);
  wired.computer.OnMouseDown(31, 31, true);
  EXPECT_EQ(game.normalGrid[1][1], 0);
  EXPECT_EQ(world.screen.PictureAt(16, 16), pic::kFloor);

  // The far corner of the inner cells, and a barrier value beyond the six tiles, are taken away.
  game.normalGrid[38][27] = 9;
  wired.computer.OnMouseDown(623, 447, true);
  EXPECT_EQ(game.normalGrid[38][27], 0);
  EXPECT_EQ(world.random.draws, 1);
}

TEST_F(Demo, RightClickChangesTheNormalGridAlsoInTheLargeArena) {
  game.settings.mode = "demo";
  game.settings.arenaSize = "large";
  world.random.script = {0};
  wired.computer.OnMouseDown(100, 100, true);
  EXPECT_EQ(game.normalGrid[6][6], 1);
  EXPECT_EQ(game.largeGrid[6][6], 0);
  EXPECT_EQ(world.screen.PictureAt(96, 96), pic::kBarrier[1]);
}

// Four computer worms play a deathmatch on their own: they eat, and one leaves through the gate.
TEST(ComputerMatch, FourComputerWormsChaseFoodAndTheGate) {
  OwnGameFolder folder;
  WriteLevel("demotestdm", true, {{10, 10}, {11, 10}, {12, 10}, {30, 20}, {30, 21}, {30, 22}});
  FakeWorld world;
  WiredGame wired(world.Platform_(), world.hooks);
  Game& game = wired.game;
  world.random.Seed(7);
  game.settings.arenaSize = "large";
  game.settings.mode = "deathmatch";
  game.settings.skill = "normal";
  game.settings.wormCount = 4;
  game.settings.lives = 3;
  game.settings.rounds = 1;
  game.settings.levels.Resize(2);
  game.settings.levels[1] = "demotestdm";
  game.settings.levelCount = 1;
  for (int w = 1; w <= 4; ++w) game.settings.computer[w] = game.worms[w].computerSteered = 1;
  game.NewGame();

  std::set<int> eaters;
  int steps = 0;
  bool headedForGate = false;
  while (world.hooks.boards == 0 && steps < 20000) {
    const size_t cues = world.sound.played.size();
    game.OnTimer(Game::kStepTimer);
    ++steps;
    // Eaten food stays where it was until the next step places a new one: whoever's head is
    // there after an eat cue has eaten it.
    const Point food{game.match.foodX, game.match.foodY};
    for (size_t i = cues; i < world.sound.played.size(); ++i)
      if (world.sound.played[i].name.rfind("sound\\worms\\eat", 0) == 0)
        for (int w = 1; w <= 4; ++w)
          if (game.worms[w].body[1] == food) eaters.insert(w);
    for (int w = 1; w <= 4; ++w) {
      const Worm& worm = game.worms[w];
      if (game.match.gateState >= 1 && worm.lives > 0 && worm.length + worm.growth == 66 &&
          !worm.wandering)
        headedForGate = true;
    }
  }
  EXPECT_GE(eaters.size(), 2u) << "several worms found food";
  EXPECT_TRUE(headedForGate);
  // The round went to a worm that finished through the gate, and the match board followed.
  const auto names = world.sound.Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "sound\\mk\\wins"), names.end());
  EXPECT_EQ(world.hooks.boards, 1) << "after " << steps << " steps";
}

}  // namespace
}  // namespace gv
