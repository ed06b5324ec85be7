// The one-second clock: title bar, play time, the game-over countdown, cues due and corpses.
#include <gtest/gtest.h>

#include "support/SimFixture.h"

namespace gv::test {
namespace {

std::string Padded(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

TEST(ClockTick, TitleBannerCyclesThroughElevenSteps) {
  Sim sim;
  Game& g = sim.game;
  g.worms[1].lives = 3;  // a game in progress
  g.highscores.name1 = "Ace";
  g.highscores.score1 = 1234;
  const std::string high = "               HIGH :   ";
  std::vector<std::string> titles;
  for (int i = 0; i < 12; ++i) {
    g.ClockTick();
    titles.push_back(sim.world.hooks.title);
  }
  // Ticks 1..11 show steps 1..10 and then 0 again; the clock has run 1..12 seconds.
  EXPECT_EQ(titles[0], Padded("Gorlids Vrakka", 33) + "0h 0m 1s " + high + "Ace");
  EXPECT_EQ(titles[2], Padded("Gorlids Vrakka", 33) + "0h 0m 3s " + high + "Ace");
  EXPECT_EQ(titles[3], Padded("B", 46) + "0h 0m 4s " + high + "Ace");
  EXPECT_EQ(titles[4], Padded("BY", 45) + "0h 0m 5s " + high);
  EXPECT_EQ(titles[5], Padded("BY", 45) + "0h 0m 6s " + high + "1234");
  // Steps 7..10: a credit line of 33 characters, then the clock and the best score.
  const std::string credit = titles[6].substr(0, 33);
  EXPECT_NE(credit, Padded("Gorlids Vrakka", 33));
  EXPECT_EQ(titles[6], credit + "0h 0m 7s " + high + "1234");
  EXPECT_EQ(titles[9], credit + "0h 0m 10s " + high + "1234");
  EXPECT_EQ(titles[10], Padded("Gorlids Vrakka", 33) + "0h 0m 11s " + high + "Ace");
  EXPECT_EQ(g.match.bannerStep, 1);
}

TEST(ClockTick, SecondsCarryIntoMinutesAndHours) {
  Sim sim;
  Game& g = sim.game;
  g.worms[1].lives = 3;
  g.match.minutes = 59;
  g.match.seconds = 59;
  g.ClockTick();
  EXPECT_EQ(g.match.hours, 1);
  EXPECT_EQ(g.match.minutes, 0);
  EXPECT_EQ(g.match.seconds, 0);
  EXPECT_NE(sim.world.hooks.title.find("1h 0m 0s "), std::string::npos);
}

TEST(ClockTick, LostSinglePlayerGameStartsTheDemoTenSecondsLater) {
  Sim sim;
  Game& g = sim.game;
  sim.Setup("single", "normal", 1, {WriteLevel("a", LevelTextWith("normal"))});
  g.match.levelIndex = 1;
  g.worms[1].lives = 0;
  g.ClockTick();
  EXPECT_EQ(g.worms[1].lives, -1);
  EXPECT_EQ(g.gameOverCountdown, 10);
  for (int i = 0; i < 9; ++i) g.ClockTick();
  EXPECT_EQ(g.gameOverCountdown, 1);
  EXPECT_EQ(g.settings.mode, "single");
  g.ClockTick();
  EXPECT_EQ(g.settings.mode, "demo");
  EXPECT_EQ(g.gameOverCountdown, 10);
  EXPECT_GT(g.worms[1].lives, 0);
}

TEST(ClockTick, OneCueOfEachKindASecond) {
  Sim sim;
  Game& g = sim.game;
  g.worms[1].lives = 3;
  g.match.praiseDue = 2;
  g.match.flawlessDue = 1;
  g.ClockTick();
  g.ClockTick();
  g.ClockTick();
  const auto names = sim.world.sound.Names();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[1], "sound\\mk\\flawless");
  EXPECT_FALSE(sim.world.sound.played[1].synchronous);
  EXPECT_NE(names[0], "sound\\mk\\flawless");  // a praise cue
  EXPECT_NE(names[2], "sound\\mk\\flawless");
  EXPECT_EQ(g.match.praiseDue + g.match.flawlessDue, 0);
}

TEST(ClockTick, OnlyWormsOutOfTheRoundDecay) {
  Sim sim;
  Game& g = sim.game;
  sim.Setup("vrakka", "large", 3, {});
  g.worms[1].lives = 0;
  g.worms[2].lives = 2;
  g.worms[3].lives = 0;
  g.worms[4].lives = 0;  // not playing
  g.ClockTick();
  g.ClockTick();
  EXPECT_EQ(g.worms[1].decay, 2);
  EXPECT_EQ(g.worms[2].decay, 0);
  EXPECT_EQ(g.worms[3].decay, 2);
  EXPECT_EQ(g.worms[4].decay, 0);
  EXPECT_EQ(g.worms[1].lives, 0);  // no game-over countdown in multiplayer
  EXPECT_EQ(g.gameOverCountdown, 10);
}

}  // namespace
}  // namespace gv::test
