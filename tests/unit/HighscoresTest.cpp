// The highscore rules: loading the table, who moves in where, the praise and the dialogs, and what
// is written back.
#include "game/records/Highscores.h"
#include "game/shell/WiredGame.h"
#include "support/RecordsFixture.h"

namespace gv::test {
namespace {

// Answers the two dialogs from a script and notes what had been played when each opened.
struct ScriptedDialogs : RecordsDialogs {
  explicit ScriptedDialogs(FakeSound& s) : sound(s) {}
  FakeSound& sound;
  std::string name = "Newbie", message = "Beat that";
  std::vector<std::string> runs;
  std::size_t cuesBeforeName = 0;
  std::string RunNameEntry() override {
    runs.push_back("name");
    cuesBeforeName = sound.played.size();
    return name;
  }
  std::string RunTopMessage() override {
    runs.push_back("message");
    return message;
  }
};

const char* kTable =
    "deaths\n1\n0\n0\n0\n0\n"
    "easy\nEve\nhello\nFred\nGus\n3\n2\n1\n"
    "normal\nAnn\nold message\nBob\nCid\n30\n20\n10\n"
    "hard\nHal\nhi\nIda\nJo\n3\n2\n1\n"
    "saves\ntester\n1\nEND";

class Highscores : public RecordsFolder {
 protected:
  Highscores() {
    game.settings.skill = "normal";
    game.settings.mode = "single";
  }
  // The game is over with `score`.
  void GameOver(int score) {
    game.worms[1].lives = 0;
    game.worms[1].score = score;
    LoadHighscores(game, store, dialogs);
  }
  WiredGame wired{world.Platform_(), world.hooks};
  Game& game = wired.game;
  ScriptedDialogs dialogs{world.sound};
};

TEST_F(Highscores, FinalScoresMoveInBelowTheFirstPlaceTheyBeat) {
  struct Case {
    int score;
    HighscoreTable after;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {20, {"Ann", "Bob", "Newbie", "old message", 30, 20, 20}, {"name"}},
      {21, {"Ann", "Newbie", "Bob", "old message", 30, 21, 20}, {"name"}},
      {31, {"Newbie", "Ann", "Bob", "Beat that", 31, 30, 20}, {"name", "message"}},
      {30, {"Ann", "Newbie", "Bob", "old message", 30, 30, 20}, {"name"}},
      {10, {"Ann", "Bob", "Cid", "old message", 30, 20, 10}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    WriteRecords(kTable);
    dialogs.runs.clear();
    world.sound.played.clear();
    GameOver(c.score);
    const HighscoreTable& t = game.highscores;
    EXPECT_EQ(t.name1, c.after.name1);
    EXPECT_EQ(t.name2, c.after.name2);
    EXPECT_EQ(t.name3, c.after.name3);
    EXPECT_EQ(t.message, c.after.message);
    EXPECT_EQ(t.score1, c.after.score1);
    EXPECT_EQ(t.score2, c.after.score2);
    EXPECT_EQ(t.score3, c.after.score3);
    EXPECT_EQ(dialogs.runs, c.runs);
    // What is in the file afterwards is what the table holds.
    HighscoreTable stored;
    ASSERT_TRUE(records::ParseSkillBlock(Records(), "normal", stored));
    EXPECT_EQ(stored.name3, t.name3);
    EXPECT_EQ(stored.message, t.message);
    EXPECT_EQ(stored.score3, t.score3);
    EXPECT_FALSE(WorkingCopyLeft());
  }
}

TEST_F(Highscores, ThePraisePlaysWithoutWaitingBeforeTheNameIsAsked) {
  WriteRecords(kTable);
  GameOver(25);
  ASSERT_EQ(world.sound.played.size(), 1u);
  EXPECT_EQ(dialogs.cuesBeforeName, 1u);
  const PlayedCue& cue = world.sound.played[0];
  EXPECT_FALSE(cue.synchronous);
  EXPECT_TRUE(cue.name == "sound\\mk\\welldone" || cue.name == "sound\\mk\\excelent" ||
              cue.name == "sound\\mk\\superb")
      << cue.name;
}

TEST_F(Highscores, OnlyTheCurrentSkillsBlockIsWrittenBack) {
  WriteRecords(kTable);
  dialogs.message = "line one\nline two";
  GameOver(99);
  const std::string expected =
      "deaths\n1\n0\n0\n0\n0\n"
      "easy\nEve\nhello\nFred\nGus\n3\n2\n1\n"
      "normal\nNewbie\nline one line two\nAnn\nBob\n99\n30\n20\n"
      "hard\nHal\nhi\nIda\nJo\n3\n2\n1\n"
      "saves\ntester\n1\nEND\n";
  EXPECT_EQ(Records(), expected);
}

TEST_F(Highscores, AtTheStartOfAGameTheTableIsOnlyLoaded) {
  WriteRecords(records::FreshRecordsText());
  const auto before = ReadBinaryFile(store.RecordsFile());
  game.worms[1].lives = 3;
  game.worms[1].score = 500;
  LoadHighscores(game, store, dialogs);
  EXPECT_EQ(game.highscores.name1, "Gorlids Vrakka ");
  EXPECT_EQ(game.highscores.score1, 3);
  EXPECT_TRUE(dialogs.runs.empty());
  EXPECT_EQ(ReadBinaryFile(store.RecordsFile()), before);
  EXPECT_FALSE(WorkingCopyLeft());
}

TEST_F(Highscores, WithoutTheSkillsBlockTheOldTableIsCheckedAndTheEntryLost) {
  WriteRecords("deaths\n1\n0\n0\n0\n0\neasy\nEve\nhello\nFred\nGus\n3\n2\n1\nsaves");
  game.highscores = {"Old", "Older", "Oldest", "kept", 50, 40, 30};
  GameOver(45);
  EXPECT_EQ(game.highscores.name2, "Newbie");
  EXPECT_EQ(game.highscores.score2, 45);
  EXPECT_EQ(Records(), "deaths\n1\n0\n0\n0\n0\neasy\nEve\nhello\nFred\nGus\n3\n2\n1\nsaves\n");
}

TEST_F(Highscores, MissingRecordsEndTheProgram) {
  ExpectStopExit(
      [&] { GameOver(10); },
      "Cannot load highScores!  Please re-run Gorlids Vrakka\nprogram will terminate...");
  EXPECT_TRUE(dialogs.runs.empty());
}

}  // namespace
}  // namespace gv::test
