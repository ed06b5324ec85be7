// A dialog opened inside a game step runs its own loop, and the clock keeps firing behind it: the
// demo may start while the name entry of a new highscore is still open.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/records/Highscores.h"
#include "game/shell/WiredGame.h"
#include "support/RecordsFixture.h"
#include "support/SimFixture.h"

namespace gv::test {
namespace {

// The window's highscore hook, run on the records of the test's folder.
struct RecordsHooks : FakeHooks {
  std::function<void()> load;
  void LoadHighscores() override {
    FakeHooks::LoadHighscores();
    load();
  }
};

// The name entry: while it is open the one-second clock ticks `ticks` times.
struct TickingNameEntry : RecordsDialogs {
  explicit TickingNameEntry(Game& g) : game(g) {}
  Game& game;
  int ticks = 0;
  std::string modeWhenClosed;
  std::string RunNameEntry() override {
    for (int i = 0; i < ticks; ++i) game.OnTimer(3);
    modeWhenClosed = game.settings.mode;
    return "Newbie";
  }
  std::string RunTopMessage() override { return "Beat that"; }
};

class Reentrancy : public RecordsFolder {
 protected:
  RecordsHooks hooks;
  WiredGame wired{world.Platform_(), hooks};
  Game& game = wired.game;
  TickingNameEntry dialogs{game};

  Reentrancy() {
    hooks.load = [this] { LoadHighscores(game, store, dialogs); };
    WriteRecords(
        "deaths\n1\n0\n0\n0\n0\n"
        "easy\nEve\nhello\nFred\nGus\n3\n2\n1\n"
        "normal\nAnn\nold message\nBob\nCid\n30\n20\n10\n"
        "hard\nHal\nhi\nIda\nJo\n3\n2\n1\n"
        "saves\n");
  }

  // A single-player game on a level with a barrier right in front of worm 1's start; worm 1 has
  // its last life, no shield and `score` points.
  void LastLifeBeforeABarrier(int score) {
    const std::string level = WriteLevel("wall", LevelTextWith("normal", {{{19, 14}, 1}}));
    GameSettings& s = game.settings;
    s.mode = kModeSingle;
    s.arenaSize = kArenaNormal;
    s.skill = kSkillNormal;
    s.wormCount = 1;
    s.lives = 3;
    s.levelCount = 1;
    s.levels.Resize(2);
    s.levels[1] = level;
    game.NewGame();
    Worm& worm = game.worms[1];
    worm.lives = 1;
    worm.score = score;
    worm.shield = 0;
    worm.growth = 0;
  }
};

TEST_F(Reentrancy, ClockStartsTheDemoBehindTheNameEntryAndTheScoreIsStillStored) {
  LastLifeBeforeABarrier(25);
  // One tick marks the game over, ten more count down to the demo.
  dialogs.ticks = 11;
  game.OnTimer(1);  // into the barrier: game over, the highscore rules, the name entry

  EXPECT_EQ(dialogs.modeWhenClosed, kModeDemo) << "the demo started behind the open dialog";
  EXPECT_EQ(game.settings.mode, kModeDemo);
  EXPECT_EQ(game.worms[1].computerSteered, 1);
  EXPECT_EQ(game.worms[1].lives, 3);
  // The score that ended the game went in under the name typed, though the demo reset the worm.
  const HighscoreTable expected{"Ann", "Newbie", "Bob", "old message", 30, 25, 20};
  EXPECT_EQ(game.highscores.name2, expected.name2);
  EXPECT_EQ(game.highscores.score2, expected.score2);
  HighscoreTable stored;
  ASSERT_TRUE(records::ParseSkillBlock(Records(), kSkillNormal, stored));
  EXPECT_EQ(stored.name1, expected.name1);
  EXPECT_EQ(stored.name2, expected.name2);
  EXPECT_EQ(stored.name3, expected.name3);
  EXPECT_EQ(stored.score1, expected.score1);
  EXPECT_EQ(stored.score2, expected.score2);
  EXPECT_EQ(stored.score3, expected.score3);
  EXPECT_FALSE(WorkingCopyLeft());

  // The demo plays on from the state the dialog left behind.
  for (int i = 0; i < 200; ++i) game.OnTimer(1);
  EXPECT_EQ(game.settings.mode, kModeDemo);
  EXPECT_EQ(hooks.Count("fatality"), 1);
}

TEST_F(Reentrancy, NameEntryClosedBeforeTheCountdownEndsLeavesTheGameOver) {
  LastLifeBeforeABarrier(25);
  dialogs.ticks = 5;
  game.OnTimer(1);
  EXPECT_EQ(dialogs.modeWhenClosed, kModeSingle);
  EXPECT_EQ(game.worms[1].lives, -1);
  // The clock goes on counting after the dialog: the demo starts ten ticks after the game over.
  for (int i = 0; i < 5; ++i) game.OnTimer(3);
  EXPECT_EQ(game.settings.mode, kModeSingle);
  game.OnTimer(3);
  EXPECT_EQ(game.settings.mode, kModeDemo);
  HighscoreTable stored;
  ASSERT_TRUE(records::ParseSkillBlock(Records(), kSkillNormal, stored));
  EXPECT_EQ(stored.name2, "Newbie");
  EXPECT_EQ(stored.score2, 25);
}

}  // namespace
}  // namespace gv::test
