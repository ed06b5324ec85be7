// Whole games played through the keyboard and the step timer: a single-player game over two
// passes to game over and the demo, a deathmatch and a vrakka match with rounds and winners.
#include <gtest/gtest.h>

#include "game/resources/Pictures.h"
#include "support/SimFixture.h"

namespace gv::test {
namespace {

std::vector<PlayedCue> Synchronous(const FakeSound& sound) {
  std::vector<PlayedCue> out;
  for (const PlayedCue& c : sound.played)
    if (c.synchronous) out.push_back(c);
  return out;
}

int Count(const FakeSound& sound, const std::string& prefix) {
  int n = 0;
  for (const PlayedCue& c : sound.played) n += c.name.rfind(prefix, 0) == 0;
  return n;
}

TEST(WholeGames, SinglePlayerThroughTwoPassesToGameOverAndTheDemo) {
  Sim sim;
  Game& g = sim.game;
  const std::string a = WriteLevel("a", LevelTextWith("normal", {{{20, 20}, 3}}));
  const std::string b = WriteLevel("b", LevelTextWith("normal", {{{20, 20}, 5}}));
  sim.Setup("single", "normal", 1, {a, b}, 3);
  g.NewGame();
  EXPECT_EQ(sim.world.hooks.calls, (std::vector<std::string>{"countdown 0 1"}));

  // Eat ten meals laid out ahead on a ring along the walls, then take the gate wherever it opened.
  struct Start {
    int pass, level, tile, score;
    pic::WormSet sprites;
    bool operator==(const Start&) const = default;
  };
  const Ring ring{1, 1, 38, 27};
  std::vector<Start> starts{{1, 1, g.normalGrid[20][20], 0, g.worms[1].sprites}};
  size_t levelStarts = sim.world.system.cursorMoves.size();
  for (int step = 0; g.match.pass < 3; ++step) {
    ASSERT_LT(step, 5000);
    ASSERT_TRUE(sim.world.timers.IsRunning(1));
    SteerOnRing(sim, 1, ring);
    ScriptFoodIfDue(sim, AheadOnRing(sim, 1, ring, 5));
    g.OnTimer(1);
    ASSERT_EQ(g.worms[1].lives, 3) << "step " << step;
    if (sim.world.system.cursorMoves.size() != levelStarts) {
      levelStarts = sim.world.system.cursorMoves.size();
      starts.push_back({g.match.pass, g.match.levelIndex, g.normalGrid[20][20], g.worms[1].score,
                        g.worms[1].sprites});
    }
  }
  const std::vector<Start> expected{{1, 1, 3, 0, pic::kGreenSet},
                                    {1, 2, 5, 10, pic::kGreenSet},
                                    {2, 1, 3, 20, pic::kOrangeSet},
                                    {2, 2, 5, 30, pic::kOrangeSet},
                                    {3, 1, 3, 40, pic::kBlueSet}};
  EXPECT_EQ(starts, expected);
  EXPECT_EQ(Synchronous(sim.world.sound).size(), 4u);  // a level-complete cue for each level

  // Now straight into the right wall, three times.
  for (int step = 0; sim.world.timers.IsRunning(1); ++step) {
    ASSERT_LT(step, 200);
    ScriptFoodIfDue(sim, {5, 5});
    g.OnTimer(1);
  }
  EXPECT_EQ(g.worms[1].lives, 0);
  EXPECT_EQ(g.worms[1].score, 40);
  EXPECT_EQ(Count(sim.world.sound, "sound\\worms\\death"), 3);
  EXPECT_EQ(sim.world.hooks.calls,
            (std::vector<std::string>{"countdown 0 1", "fatality", "highscores"}));
  EXPECT_TRUE(sim.world.timers.IsRunning(3));

  // The clock keeps going: ten seconds after the last life the demo replays the level.
  for (int s = 0; s < 10; ++s) g.OnTimer(3);
  EXPECT_EQ(g.settings.mode, "single");
  EXPECT_EQ(g.worms[1].lives, -1);
  g.OnTimer(3);
  EXPECT_EQ(g.settings.mode, "demo");
  EXPECT_EQ(g.worms[1].computerSteered, 1);
  EXPECT_EQ(g.match.levelIndex, 1);
  EXPECT_TRUE(sim.world.timers.IsRunning(1));
}

TEST(WholeGames, DeathmatchFinishingOrderThenFourRoundsWithoutAFinisher) {
  Sim sim;
  Game& g = sim.game;
  const std::string a = WriteLevel("a", LevelTextWith("normal", {{{20, 20}, 1}}));
  const std::string b = WriteLevel("b", LevelTextWith("normal", {{{20, 20}, 2}}));
  sim.Setup("deathmatch", "normal", 2, {a, b}, 1, 1);
  g.NewGame();

  // Orange eats along the walls; green circles inside, clear of orange's way out to the left
  // wall, eats once orange is full, and heads for the gate only when orange has gone through it.
  const Ring outer{1, 1, 38, 27}, inner{21, 3, 35, 25};
  bool orangeChecked = false;
  for (int step = 0; sim.world.system.cursorMoves.size() == 1; ++step) {  // till the next level
    ASSERT_LT(step, 5000);
    const bool orangeOut = g.worms[2].lives < 0;
    const Ring& greenRing = orangeOut && sim.Total(1) == 66 ? outer : inner;
    if (!orangeOut) SteerOnRing(sim, 2, outer);
    SteerOnRing(sim, 1, greenRing);
    const int eater = !orangeOut && sim.Total(2) < 66 ? 2 : 1;
    ScriptFoodIfDue(sim, AheadOnRing(sim, eater, eater == 2 ? outer : greenRing, 5));
    g.OnTimer(1);
    ASSERT_NE(g.worms[2].lives, 0) << "step " << step;
    ASSERT_TRUE(g.worms[1].lives != 0 || sim.world.system.cursorMoves.size() > 1) << step;
    if (g.worms[2].lives == -1 && !orangeChecked) {
      orangeChecked = true;
      EXPECT_EQ(g.worms[2].score, 10 + 3);
      EXPECT_EQ(g.worms[2].wins, 1);
      EXPECT_EQ(g.worms[1].lives, 1);
      EXPECT_EQ(sim.world.hooks.boards, 0);
    }
  }
  ASSERT_TRUE(orangeChecked);
  // Green came second (-1), orange was credited again and took the round; the match is over.
  EXPECT_EQ(Synchronous(sim.world.sound),
            (std::vector<PlayedCue>{{"sound\\mk\\orange", true}, {"sound\\mk\\wins", true}}));
  EXPECT_EQ(sim.world.hooks.boards, 1);
  EXPECT_EQ(sim.world.hooks.boardNames,
            (std::array<std::string, 4>{"Green Worm", "Orange Worm", "", ""}));
  EXPECT_EQ(sim.world.hooks.boardScores, (std::array<int, 4>{10 - 1, 10 + 6, -99, -99}));
  EXPECT_EQ(g.match.levelIndex, 2);
  EXPECT_EQ(g.normalGrid[20][20], 2);
  EXPECT_EQ(g.worms[2].wins, 0);

  // On level b both run into the walls: orange into the left one first, then green.
  for (int round = 1; round <= 4; ++round) {
    for (int step = 0; g.match.round == round; ++step) {
      ASSERT_LT(step, 100);
      ScriptFoodIfDue(sim, {5, 5});
      g.OnTimer(1);
    }
  }
  EXPECT_EQ(sim.world.hooks.calls,
            (std::vector<std::string>{"countdown 1 1", "board", "countdown 1 1", "countdown 2 1",
                                      "countdown 3 1", "countdown 4 1", "countdown 1 1"}));
  // Four rounds without a finisher end the match: the sequence goes round to level a.
  EXPECT_EQ(g.match.levelIndex, 1);
  EXPECT_EQ(g.normalGrid[20][20], 1);
  EXPECT_EQ(sim.world.hooks.boards, 1);
  EXPECT_EQ(g.worms[1].score, 9);
  EXPECT_EQ(g.worms[2].score, 16);
}

TEST(WholeGames, VrakkaMatchOfThreeOverRoundsUntilTwoWins) {
  Sim sim;
  Game& g = sim.game;
  const std::string a = WriteLevel("a", LevelTextWith("large", {{{1, 1}, 1}}));
  const std::string b = WriteLevel("b", LevelTextWith("large", {{{1, 1}, 2}}));
  sim.Setup("vrakka", "large", 3, {a, b}, 1, 2);
  g.NewGame();

  // Once the shields are gone, two worms turn into their own necks; the third takes the round.
  auto round = [&](int first, int second) {
    for (int i = 0; i < 22; ++i) g.OnTimer(1);
    PressIntoNeck(g, first);
    g.OnTimer(1);
    ASSERT_EQ(g.worms[first].lives, 0);
    const Point corpse = g.worms[first].body[1];
    g.OnTimer(1);
    EXPECT_EQ(g.worms[first].body[1], corpse);  // the corpse lies still until the round ends
    PressIntoNeck(g, second);
    g.OnTimer(1);
  };
  round(1, 2);
  EXPECT_EQ(g.worms[3].wins, 1);
  EXPECT_EQ(g.match.round, 2);
  EXPECT_EQ(g.match.levelIndex, 1);
  round(3, 1);
  EXPECT_EQ(g.worms[2].wins, 1);
  EXPECT_EQ(sim.world.hooks.boards, 0);
  round(1, 2);

  EXPECT_EQ(Synchronous(sim.world.sound), (std::vector<PlayedCue>{{"sound\\mk\\blue", true},
                                                                  {"sound\\mk\\wins", true},
                                                                  {"sound\\mk\\orange", true},
                                                                  {"sound\\mk\\wins", true},
                                                                  {"sound\\mk\\blue", true},
                                                                  {"sound\\mk\\wins", true}}));
  EXPECT_EQ(sim.world.hooks.boards, 1);
  EXPECT_EQ(sim.world.hooks.boardNames,
            (std::array<std::string, 4>{"Green Worm", "Orange Worm", "Blue Worm", ""}));
  EXPECT_EQ(sim.world.hooks.boardScores, (std::array<int, 4>{-3, 3, 9, -99}));
  EXPECT_EQ(sim.world.hooks.calls,
            (std::vector<std::string>{"countdown 1 2", "countdown 2 2", "countdown 3 2", "board",
                                      "countdown 1 2"}));
  EXPECT_EQ(g.match.levelIndex, 2);
  EXPECT_EQ(g.largeGrid[1][1], 2);
  for (int w = 1; w <= 3; ++w) EXPECT_EQ(g.worms[w].lives, 1);
}

// Everlasting worms grow to the length asked for and keep it: no worm dies, neither in its own
// neck nor on a barrier nor in another worm, so the drawing is measured at that length.
TEST(WholeGames, EverlastingWormsReachTheirLengthAndNoneDies) {
  Sim sim;
  Game& g = sim.game;
  g.everlasting.length = 40;
  const std::string a = WriteLevel("a", LevelTextWith("large", {{{24, 17}, 1}, {{25, 17}, 1}}));
  sim.Setup("vrakka", "large", 4, {a}, 99);
  g.NewGame();
  for (int i = 0; i < 200; ++i) {  // past two of vrakka's growth spurts
    if (i % 7 == 3)
      for (int w = 1; w <= 4; ++w) PressIntoNeck(g, w);
    g.OnTimer(1);
  }
  for (int w = 1; w <= 4; ++w) {
    EXPECT_EQ(g.worms[w].lives, 99) << w;
    EXPECT_EQ(g.worms[w].length + g.worms[w].growth, 40) << w;
    EXPECT_EQ(g.worms[w].score, 0) << w;
  }
}

}  // namespace
}  // namespace gv::test
