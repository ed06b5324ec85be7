// The keyboard filter: steering keys, the reversal rule, command keys, demo keys and Pause.
#include <gtest/gtest.h>

#include "support/SimFixture.h"

namespace gv::test {
namespace {

class KeyFilterTest : public ::testing::Test {
 protected:
  Sim sim;
  Game& g = sim.game;
  void SetUp() override {
    g.settings.mode = "single";
    g.settings.arenaSize = "normal";
  }
};

TEST_F(KeyFilterTest, EachPlayersKeysSteerTheirOwnWorm) {
  struct Case {
    int key, worm;
    const char* heading;
  };
  const Case cases[] = {
      {vk::kLeft, 1, "left"},  {vk::kRight, 1, "right"}, {vk::kUp, 1, "up"},
      {vk::kDown, 1, "down"},  {vk::kA, 2, "left"},      {vk::kD, 2, "right"},
      {vk::kW, 2, "up"},       {vk::kS, 2, "down"},      {vk::kNum4, 3, "left"},
      {vk::kNum6, 3, "right"}, {vk::kNum8, 3, "up"},     {vk::kNum2, 3, "down"},
      {vk::kNum5, 3, "down"},  {vk::kJ, 4, "left"},      {vk::kL, 4, "right"},
      {vk::kI, 4, "up"},       {vk::kK, 4, "down"},
  };
  for (const Case& c : cases) {
    for (int w = 1; w <= 4; ++w) g.worms[w].heading = "none";
    g.OnKeyDown(c.key);
    for (int w = 1; w <= 4; ++w)
      EXPECT_EQ(g.worms[w].heading, w == c.worm ? c.heading : "none") << "key " << c.key;
  }
}

TEST_F(KeyFilterTest, ReversingIsOnlyForAShieldedHumanWorm) {
  struct Case {
    int shield, computer;
    bool turns;
  };
  const Case cases[] = {{20, 0, true}, {1, 0, true}, {0, 0, false}, {-11, 0, false}, {5, 1, false}};
  for (const Case& c : cases) {
    g.worms[1].heading = "right";
    g.worms[1].shield = c.shield;
    g.worms[1].computerSteered = c.computer;
    g.OnKeyDown(vk::kLeft);
    EXPECT_EQ(g.worms[1].heading, c.turns ? "left" : "right")
        << "shield " << c.shield << " computer " << c.computer;
  }
  g.OnKeyDown(vk::kUp);  // a quarter turn is always allowed, also to a computer worm
  EXPECT_EQ(g.worms[1].heading, "up");
}

TEST_F(KeyFilterTest, TwoQuarterTurnsInOneStepRunIntoTheNeck) {
  g.worms[1].lives = 3;
  g.worms[1].Respawn("normal");
  g.match.foodX = g.match.foodY = -32;
  for (int i = 0; i < 20; ++i) g.GameStep();
  ASSERT_EQ(g.worms[1].shield, 0);
  ASSERT_GE(g.worms[1].length, 3);
  g.OnKeyDown(vk::kUp);
  g.OnKeyDown(vk::kLeft);
  g.GameStep();
  EXPECT_EQ(g.worms[1].lives, 2);
}

TEST_F(KeyFilterTest, KeysWithoutAMeaningAreSwallowed) {
  g.worms[1].heading = "up";
  g.worms[1].lives = 3;
  for (int key : {vk::kEscape, 13, vk::kF1, 116, 0, 18, 200, 81}) g.OnKeyDown(key);
  EXPECT_EQ(g.worms[1].heading, "up");
  EXPECT_EQ(g.match.keyCommand, 0);
  EXPECT_TRUE(sim.world.hooks.calls.empty());
  EXPECT_TRUE(sim.world.ui.boxes.empty());
  EXPECT_TRUE(sim.world.timers.log.empty());
}

TEST_F(KeyFilterTest, CommandKeysRunTheirCommandAndClearIt) {
  g.OnKeyDown(vk::kF3);
  g.OnKeyDown(vk::kF4);
  EXPECT_EQ(sim.world.hooks.calls, (std::vector<std::string>{"mainmenu", "bosskey"}));
  EXPECT_EQ(g.match.keyCommand, 0);
  g.OnKeyDown(vk::kSpace);  // Pause, here outside a game
  g.OnKeyDown(vk::kPause);
  EXPECT_EQ(sim.world.ui.boxes.size(), 2u);
  g.match.keyCommand = 7;
  g.DispatchKeyCommand();
  EXPECT_EQ(g.match.keyCommand, 0);
  EXPECT_EQ(sim.world.hooks.calls.size(), 2u);
}

TEST_F(KeyFilterTest, InTheDemoAnyKeyOnlyEndsTheDemoAndTheNextF2StartsAGame) {
  const std::string level = WriteLevel("a", LevelTextWith("normal"));
  sim.Setup("demo", "normal", 1, {level});
  g.worms[1].lives = 3;
  g.worms[1].computerSteered = 1;
  g.worms[1].heading = "up";
  g.OnKeyDown(vk::kF2);
  EXPECT_EQ(g.settings.mode, "single");
  EXPECT_EQ(g.worms[1].lives, 0);
  EXPECT_EQ(g.worms[1].computerSteered, 0);
  EXPECT_EQ(g.worms[1].heading, "up");
  EXPECT_TRUE(sim.world.hooks.calls.empty());
  g.OnKeyDown(vk::kF2);
  EXPECT_EQ(sim.world.hooks.calls, (std::vector<std::string>{"countdown 0 1"}));
  EXPECT_EQ(g.worms[1].lives, 3);
}

TEST_F(KeyFilterTest, PauseOnlyInASinglePlayerGame) {
  g.worms[1].lives = 0;
  g.Pause();
  ASSERT_EQ(sim.world.ui.boxes.size(), 1u);
  EXPECT_EQ(sim.world.ui.boxes[0].text, "You're not playing a game!");
  EXPECT_EQ(sim.world.ui.boxes[0].caption, "Can't Pause");
  EXPECT_EQ(sim.world.ui.boxes[0].buttons, MsgButtons::Ok);

  g.worms[1].lives = 2;
  g.settings.mode = "vrakka";
  g.Pause();
  EXPECT_TRUE(sim.world.hooks.calls.empty());
  EXPECT_TRUE(sim.world.timers.log.empty());

  g.settings.mode = "single";
  g.settings.skill = "hard";
  g.Pause();
  EXPECT_EQ(sim.world.hooks.calls, (std::vector<std::string>{"pause"}));
  EXPECT_EQ(sim.world.system.sleeps, (std::vector<int>{1200}));
  EXPECT_EQ(sim.world.timers.log,
            (std::vector<std::string>{"kill 1", "kill 2", "set 1 50", "set 2 60", "set 3 1000"}));
  EXPECT_EQ(sim.world.ui.boxes.size(), 1u);
}

}  // namespace
}  // namespace gv::test
