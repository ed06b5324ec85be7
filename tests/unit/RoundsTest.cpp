// New games, match bookkeeping, the end of rounds and matches, and the pass colours.
#include <gtest/gtest.h>

#include "game/resources/Pictures.h"
#include "support/SimFixture.h"

namespace gv::test {
namespace {

class RoundsTest : public ::testing::Test {
 protected:
  Sim sim;
  Game& g = sim.game;
  std::string a = WriteLevel("a", LevelTextWith("large", {{{1, 1}, 1}}));
  std::string b = WriteLevel("b", LevelTextWith("large", {{{1, 1}, 2}}));

  std::vector<PlayedCue> Synchronous() const {
    std::vector<PlayedCue> out;
    for (const PlayedCue& c : sim.world.sound.played)
      if (c.synchronous) out.push_back(c);
    return out;
  }
  int Level() const { return g.largeGrid[1][1]; }  // 1 on level a, 2 on level b
};

TEST_F(RoundsTest, NewGameResetClearsEveryWormIncludingRed) {
  sim.Setup("deathmatch", "large", 3, {a, b}, 4, 2);
  g.match.pass = 3;
  g.match.bonusMode = -1;  // ignored in multiplayer
  for (int w = 1; w <= 4; ++w) {
    g.worms[w].score = 10 * w;
    g.worms[w].wins = w;
    g.worms[w].lives = -w;
  }
  g.NewGameReset();
  for (int w = 1; w <= 4; ++w) {
    EXPECT_EQ(g.worms[w].score, 0) << w;
    EXPECT_EQ(g.worms[w].wins, 0) << w;
    EXPECT_EQ(g.worms[w].lives, w <= 3 ? 4 : 0) << w;
  }
  EXPECT_EQ(g.match.pass, 1);
  EXPECT_EQ(g.match.round, 1);
  EXPECT_EQ(g.match.levelIndex, 1);
  EXPECT_EQ(Level(), 1);
}

TEST_F(RoundsTest, SinglePlayerWithTheBonusModeKeepsItsPass) {
  sim.Setup("single", "large", 1, {a, b});
  for (int bonus : {0, -1}) {
    g.match.pass = 6;
    g.match.bonusMode = bonus;
    g.NewGameReset();
    EXPECT_EQ(g.match.pass, bonus ? 6 : 1);
    EXPECT_EQ(g.worms[1].sprites, bonus ? pic::kGreySet : pic::kGreenSet);
    EXPECT_EQ(g.match.levelIndex, 1);
  }
}

TEST_F(RoundsTest, NewGameEndsTheDemoCountsDownAndStartsTheTimers) {
  sim.Setup("demo", "large", 1, {a, b}, 3, 0);
  g.worms[1].computerSteered = 1;
  g.NewGame();
  EXPECT_EQ(g.settings.mode, "single");
  EXPECT_EQ(g.worms[1].computerSteered, 0);
  EXPECT_EQ(sim.world.hooks.calls, (std::vector<std::string>{"countdown 0 0"}));
  EXPECT_EQ(sim.world.timers.log, (std::vector<std::string>{"kill 1", "set 1 50", "set 3 1000"}));

  sim.world.hooks.countdownEscape = true;
  EXPECT_THROW(g.NewGame(), ProcessExit);
  EXPECT_EQ(sim.world.hooks.calls.back(), "exit");
}

TEST_F(RoundsTest, MatchBoardListsOnlyThePlayingWorms) {
  struct Case {
    int count;
    std::array<std::string, 4> names;
    std::array<int, 4> scores;
  };
  const Case cases[] = {
      {2, {"Green Worm", "Orange Worm", "", ""}, {1, 2, -99, -99}},
      {3, {"Green Worm", "Orange Worm", "Blue Worm", ""}, {1, 2, 3, -99}},
      {4, {"Green Worm", "Orange Worm", "Blue Worm", "Red Worm"}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Sim s;
    s.Setup("vrakka", "large", c.count, {a, b}, 2, 2);
    for (int w = 1; w <= 4; ++w) s.game.worms[w].score = w;
    s.game.worms[c.count].wins = 2;  // the last worm, red with four, has won the match
    s.game.match.round = 5;
    s.game.match.levelIndex = 1;
    s.game.MatchBookkeeping();
    EXPECT_EQ(s.world.hooks.boards, 1);
    EXPECT_EQ(s.world.hooks.boardNames, c.names);
    EXPECT_EQ(s.world.hooks.boardScores, c.scores);
    EXPECT_EQ(s.game.match.round, 1);
    EXPECT_EQ(s.game.match.levelIndex, 2);
    for (int w = 1; w <= 4; ++w) {
      EXPECT_EQ(s.game.worms[w].wins, 0);
      EXPECT_EQ(s.game.worms[w].lives, w <= c.count ? 2 : 0);
    }
  }
}

TEST_F(RoundsTest, UnfinishedMatchReplaysTheLevel) {
  sim.Setup("vrakka", "large", 2, {a, b}, 2, 2);
  g.worms[1].wins = 1;
  g.match.round = 2;
  g.match.levelIndex = 1;
  g.MatchBookkeeping();
  EXPECT_EQ(sim.world.hooks.boards, 0);
  EXPECT_EQ(g.match.levelIndex, 1);
  EXPECT_EQ(g.worms[1].wins, 1);
}

TEST_F(RoundsTest, SinglePlayerGameOverShowsFatalityThenTheHighscores) {
  sim.Setup("single", "large", 1, {a});
  g.RoundEndCheck();
  EXPECT_EQ(sim.world.hooks.calls, (std::vector<std::string>{"fatality", "highscores"}));
  EXPECT_EQ(sim.world.timers.log, (std::vector<std::string>{"kill 1"}));

  Sim demo;
  demo.Setup("demo", "large", 1, {a});
  demo.game.RoundEndCheck();
  EXPECT_TRUE(demo.world.hooks.calls.empty());
  EXPECT_TRUE(demo.world.timers.log.empty());
}

TEST_F(RoundsTest, DeathmatchFinisherIsCreditedAgainWhenTheLastWormLeaves) {
  sim.Setup("deathmatch", "large", 2, {a, b}, 3, 1);
  g.match.levelIndex = 1;
  g.match.round = 1;
  g.worms[1].lives = 3;
  g.worms[2].lives = -1;  // worm 2 went through the gate first
  g.RoundEndCheck();
  EXPECT_EQ(g.worms[2].score, 3);
  EXPECT_EQ(g.worms[2].wins, 1);
  EXPECT_TRUE(sim.world.hooks.calls.empty());

  g.worms[1].lives = 0;  // and worm 1 lost its last life
  g.RoundEndCheck();
  EXPECT_EQ(Synchronous(),
            (std::vector<PlayedCue>{{"sound\\mk\\orange", true}, {"sound\\mk\\wins", true}}));
  // The board of the next level start shows the +6 and the three wins.
  EXPECT_EQ(sim.world.hooks.boards, 1);
  EXPECT_EQ(sim.world.hooks.boardScores, (std::array<int, 4>{0, 6, -99, -99}));
  EXPECT_EQ(g.match.round, 1);
  EXPECT_EQ(g.match.levelIndex, 2);
  EXPECT_EQ(Level(), 2);
  EXPECT_EQ(g.worms[2].wins, 0);  // a new match
  EXPECT_EQ(g.worms[2].lives, 3);
}

TEST_F(RoundsTest, FinishingPlacesScorePlusThreeMinusOneMinusFive) {
  sim.Setup("deathmatch", "large", 4, {a, b}, 3, 2);
  g.match.levelIndex = 1;
  g.match.round = 1;
  g.worms[1].lives = -3;
  g.worms[2].lives = 0;
  g.worms[3].lives = -1;
  g.worms[4].lives = -2;
  g.RoundEndCheck();
  EXPECT_EQ(g.worms[1].score, -5);
  EXPECT_EQ(g.worms[2].score, 0);
  EXPECT_EQ(g.worms[3].score, 3);
  EXPECT_EQ(g.worms[4].score, -1);
  EXPECT_EQ(Synchronous(),
            (std::vector<PlayedCue>{{"sound\\mk\\blue", true}, {"sound\\mk\\wins", true}}));
  // Blue has two wins (settlement and round), as many as the match asks for.
  EXPECT_EQ(sim.world.hooks.boards, 1);
  EXPECT_EQ(g.match.levelIndex, 2);
}

TEST_F(RoundsTest, DeathmatchWithoutFinisherEndsTheMatchAfterFourRounds) {
  for (int round : {3, 4}) {
    SCOPED_TRACE(round);
    Sim s;
    s.Setup("deathmatch", "large", 2, {a, b}, 3, 1);
    s.game.match.levelIndex = 1;
    s.game.match.round = round;
    s.game.worms[1].lives = s.game.worms[2].lives = 0;
    s.game.RoundEndCheck();
    EXPECT_EQ(s.game.match.round, round == 4 ? 1 : 4);
    EXPECT_EQ(s.game.match.levelIndex, round == 4 ? 2 : 1);
    EXPECT_EQ(s.world.hooks.boards, 0);  // nobody has won a round
    EXPECT_EQ(s.world.timers.log,
              (std::vector<std::string>{"kill 1", "kill 2", "set 1 50", "set 3 1000"}));
  }
}

TEST_F(RoundsTest, VrakkaSurvivorWinsTheRoundAndCorpsesStayTillThen) {
  sim.Setup("vrakka", "large", 3, {a, b}, 1, 2);
  g.NewGame();
  g.worms[1].lives = 0;
  g.worms[1].length = 4;
  g.worms[1].body[1] = {16, 16};
  g.RoundEndCheck();  // two still alive
  EXPECT_EQ(g.worms[1].body[1], (Point{16, 16}));
  g.worms[2].lives = 0;
  g.RoundEndCheck();
  EXPECT_EQ(g.worms[3].score, 5);
  EXPECT_EQ(g.worms[3].wins, 1);
  EXPECT_EQ(Synchronous(),
            (std::vector<PlayedCue>{{"sound\\mk\\blue", true}, {"sound\\mk\\wins", true}}));
  EXPECT_EQ(g.match.round, 2);
  EXPECT_EQ(g.worms[1].lives, 1);
  EXPECT_EQ(g.worms[1].body[1], (Point{368, 272}));  // the new round respawned everybody
}

TEST_F(RoundsTest, LastTwoVrakkaWormsMeetingHeadOnWinNobodyTheRound) {
  for (int round : {2, 4}) {
    SCOPED_TRACE(round);
    Sim s;
    s.Setup("vrakka", "large", 2, {a, b}, 1, 2);
    Game& game = s.game;
    game.NewGame();
    game.match.round = round;
    game.worms[1].wins = 1;
    for (int w : {1, 2}) {
      game.worms[w].shield = 0;
      game.worms[w].length = 2;
      game.worms[w].body[2] = {160, 176};
    }
    game.worms[1].body[1] = game.worms[2].body[1] = {160, 160};
    game.CheckCollisions(1);
    for (const PlayedCue& c : s.world.sound.played) EXPECT_NE(c.name, "sound\\mk\\wins");
    EXPECT_EQ(game.worms[1].wins + game.worms[2].wins, round == 4 ? 0 : 1);
    EXPECT_EQ(game.match.round, round == 4 ? 1 : round + 1);
    EXPECT_EQ(game.match.levelIndex, round == 4 ? 2 : 1);
    EXPECT_EQ(game.worms[1].lives, 1);
    EXPECT_EQ(game.worms[2].lives, 1);
  }
}

TEST(PassSprites, WormOneWearsThePassColour) {
  FakeWorld world;
  Game g(world.Platform_(), world.hooks);
  const std::pair<int, pic::WormSet> cases[] = {
      {0, pic::kGreenSet}, {1, pic::kGreenSet}, {2, pic::kOrangeSet}, {3, pic::kBlueSet},
      {4, pic::kRedSet},   {5, pic::kGreySet},  {9, pic::kGreySet}};
  for (const auto& [pass, set] : cases) {
    g.match.pass = pass;
    g.SetPassSprites();
    EXPECT_EQ(g.worms[1].sprites, set) << pass;
  }
}

}  // namespace
}  // namespace gv::test
