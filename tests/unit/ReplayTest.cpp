// Replays: the recorded games of the repository play back step for step; a game recorded here
// plays back, the next game and the demo end it; a changed hash or another version's rules are
// refused naming the step and both versions; the reader refuses every damaged file; the store
// keeps the last 20 and those a highscore holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/replay/Recorder.h"
#include "game/replay/ReplayStore.h"
#include "game/shell/HeadlessReplay.h"
#include "platform/CommandLine.h"
#include "platform/KeyCodes.h"

namespace gv::replay {
namespace {

const std::string kData = std::string(GV_SOURCE_DIR) + "/data/";
const std::string kRecorded = std::string(GV_SOURCE_DIR) + "/tests/replays/";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Decode(const std::string& bytes, Replay& replay, std::string& error) {
  return DecodeReplay(bytes, replay, error, [](const std::string& name, uint64_t hash) {
    return ShippedLevel(kData, name, hash);
  });
}

// Any change to the rules shows here, with the first step whose hash differs.
TEST(RecordedGames, PlayBackStepForStep) {
  const std::vector<std::string> files = {"single-easy.gvr",     "single-normal.gvr",
                                          "single-hard.gvr",     "match-large.gvr",
                                          "custom-sequence.gvr", "network.gvr"};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Replay replay;
    std::string error;
    ASSERT_TRUE(Decode(ReadAll(kRecorded + file), replay, error)) << error;
    EXPECT_GE(replay.info.steps, 300u);
    const PlaybackResult played = PlayHeadless(replay);
    EXPECT_EQ(played.state, ReplayPlayer::State::kEnded)
        << "first step whose hash differs: " << played.divergedAt << ": " << played.error;
    EXPECT_EQ(played.steps, replay.info.steps);
  }
}

// A game recorded here, ended by F2, and the next one, ended by the demo: each plays back.
TEST(Recorder, EachGameEndsAtTheNextOrAtTheDemoAndPlaysBack) {
  HeadlessGame h;
  Game& g = h.game();
  std::vector<Replay> done;
  Recorder recorder(g, [&](Replay&& r) { done.push_back(std::move(r)); });
  g.levelSource = std::make_shared<LevelFolder>(kData);
  g.platform.random.Seed(5);
  g.settings.mode = kModeSingle;
  g.settings.wormCount = 1;
  g.settings.arenaSize = kArenaNormal;
  g.settings.skill = kSkillHard;
  UseStandardLevels(g.settings);
  // Left over from an earlier game: the new one starts from the same values as its replay.
  g.match.insect.kind = 3;
  g.worms[1].wanderX = 77;
  g.largeGrid[3][3] = 5;
  g.NewGame();
  const int keys[] = {vk::kUp, vk::kLeft, vk::kDown, vk::kRight, vk::kSpace, vk::kSpace};
  for (int n = 0; n < 400; ++n) {
    if (n % 37 == 0) g.OnKeyDown(keys[(n / 37) % 6]);
    if (n == 10) g.OnKeyDown(vk::kSpace);  // a pause while the worm plays: the pause screen
    if (n == 12) g.Pause();                // and one from the menu
    h.Tick();
  }
  g.OnKeyDown(vk::kF2);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].info.kind, "single");
  int pauseScreens = 0;
  for (const Event& e : done[0].events)
    pauseScreens += e.op == Event::kEnter && e.door == Door::kPauseScreen;
  EXPECT_EQ(pauseScreens, 2);
  for (int n = 0; n < 20000 && done.size() < 2; ++n) h.Tick();  // runs into walls until the demo
  ASSERT_EQ(done.size(), 2u);
  EXPECT_NE(g.settings.mode, kModeSingle);
  for (const Replay& r : done) {
    const std::string bytes = EncodeReplay(r, nullptr);
    Replay back;
    std::string error;
    ASSERT_TRUE(Decode(bytes, back, error)) << error;
    const PlaybackResult played = PlayHeadless(back);
    EXPECT_EQ(played.state, ReplayPlayer::State::kEnded) << played.error;
    EXPECT_EQ(played.steps, r.info.steps);
  }
}

TEST(ReplayPlayer, RefusesAChangedHashAndNamesBothVersions) {
  Replay replay;
  std::string error;
  ASSERT_TRUE(Decode(ReadAll(kRecorded + "single-normal.gvr"), replay, error)) << error;
  ASSERT_GT(replay.hashes.size(), 4u);
  replay.hashes[3] ^= 1;
  PlaybackResult played = PlayHeadless(replay);
  EXPECT_EQ(played.state, ReplayPlayer::State::kFailed);
  EXPECT_EQ(played.divergedAt, 80u);
  EXPECT_NE(played.error.find("step 80"), std::string::npos) << played.error;

  replay.info.version = "0.99";
  played = PlayHeadless(replay);
  EXPECT_EQ(played.state, ReplayPlayer::State::kFailed);
  EXPECT_NE(played.error.find("0.99"), std::string::npos) << played.error;
  EXPECT_NE(played.error.find(std::string("(") + kGameVersion + ")"), std::string::npos)
      << played.error;
}

// The reader takes a file from anyone: every damage is refused with a reason, nothing throws.
TEST(ReplayReader, RefusesDamagedFiles) {
  const std::string good = ReadAll(kRecorded + "custom-sequence.gvr");
  Replay replay;
  std::string error;
  ASSERT_TRUE(Decode(good, replay, error)) << error;

  // Every cut short.
  for (size_t n = 0; n < good.size(); n += 7) {
    EXPECT_FALSE(Decode(good.substr(0, n), replay, error)) << n;
    EXPECT_FALSE(error.empty());
  }
  const size_t levelAt = good.find("normal\n");  // the first level text
  ASSERT_NE(levelAt, std::string::npos);
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"magic", [](std::string& b) { b[0] = 'X'; }, "not a Gorlids Vrakka replay"},
      {"format", [](std::string& b) { b[8] = 9; }, "cannot read"},
      {"more after the end", [](std::string& b) { b += '\0'; }, "more after its end"},
      {"a level of the other arena", [&](std::string& b) { b.replace(levelAt, 6, "large "); },
       "is not a normal arena"},
      {"a level name out of the folder",
       [&](std::string& b) {
         const size_t at = b.find("boxes");
         b.replace(at, 5, "../xx");
       },
       "leads out of the levels folder"},
      {"too large", [](std::string& b) { b.resize(kMaxReplayBytes + 1); }, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    c.damage(bytes);
    EXPECT_FALSE(Decode(bytes, replay, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // The steps: a door that closes another, a count that does not add up, a step that goes on
  // after the game was left.
  Replay base;
  ASSERT_TRUE(Decode(good, base, error));
  auto refused = [&](const std::function<void(Replay&)>& change, const char* reason) {
    Replay r = base;
    change(r);
    Replay back;
    EXPECT_FALSE(Decode(EncodeReplay(r, nullptr), back, error)) << reason;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  };
  refused(
      [](Replay& r) {
        r.events.insert(r.events.begin(), {Event{Event::kEnter, Door::kKey, vk::kUp},
                                           Event{Event::kLeave, Door::kTimer}});
      },
      "do not nest");
  refused([](Replay& r) { ++r.info.steps; }, "do not add up");
  refused(
      [](Replay& r) {
        r.events.push_back(Event{Event::kEnter, Door::kMainMenu});
        r.events.push_back(Event{Event::kSteps, Door::kTimer, 1, 1});
        ++r.info.steps;
      },
      "after the game was left");
  refused(
      [](Replay& r) {
        r.events.insert(r.events.begin(), Event{Event::kEnter, Door::kTimer, 9});
      },
      "out of range");
  refused([](Replay& r) { r.start.settings.levels[2] = "missing"; }, "is missing");
}

TEST(ReplayStore, KeepsTheLastTwentyAndThoseAHighscoreHolds) {
  const std::string folder = "store-" + std::to_string(::getpid());
  std::filesystem::create_directories(folder);
  ReplayStore store(folder);
  std::string error;
  std::vector<std::string> names;
  for (int i = 0; i < 25; ++i) names.push_back(store.Save("x", 1700000000 + 60 * i, error));
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_EQ(names[0], "20231114-221320.gvr");
  // Two games in the same second get names of their own.
  EXPECT_EQ(store.Save("y", 1700000000, error), "20231114-221320-2.gvr");
  store.AddLink({"hard", 40, "Ann", names[0]});
  store.AddLink({"easy", 12, "Bob", names[1]});
  // Bob's entry has left the table; whether Ann's still stands is not known now.
  store.Prune([](const HighscoreLink& l) -> std::optional<bool> {
    if (l.name == "Bob") return false;
    return std::nullopt;
  });
  const std::vector<std::string> kept = store.List();
  EXPECT_EQ(kept.size(), 21u);
  EXPECT_EQ(kept.front(), names[24]);
  EXPECT_EQ(kept.back(), names[0]);
  EXPECT_EQ(store.Links().size(), 1u);
  // Only names the store makes are read.
  EXPECT_FALSE(store.Read("../" + names[10]).has_value());
  EXPECT_TRUE(store.Read(names[10]).has_value());
  std::filesystem::remove_all(folder);
}

// Which entry a game made, and whether a link's entry still stands.
TEST(ReplayStore, AHighscoreGameIsKnownByTheEntryItMade) {
  const HighscoreTable before{"Ann", "Bob", "Cid", "", 50, 30, 10};
  HighscoreTable after{"Ann", "Dee", "Bob", "", 50, 40, 30};  // Dee's 40 came in second
  std::optional<HighscoreLink> link = NewHighscoreEntry("hard", 40, before, after);
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(link->name, "Dee");
  EXPECT_EQ(link->skill, "hard");
  // A score that beat no place, a score of 0, and a place that held the same entry before.
  EXPECT_FALSE(NewHighscoreEntry("hard", 5, before, before).has_value());
  EXPECT_FALSE(NewHighscoreEntry("hard", 0, HighscoreTable{}, HighscoreTable{}).has_value());
  EXPECT_FALSE(NewHighscoreEntry("hard", 50, before, after).has_value());
  // The same score again under another name is a new entry.
  after.name1 = "Eve";
  EXPECT_EQ(NewHighscoreEntry("hard", 50, before, after)->name, "Eve");

  EXPECT_EQ(StillInTable(*link, "hard", before), false);  // pushed out
  EXPECT_EQ(StillInTable(*link, "hard", after), true);
  EXPECT_EQ(StillInTable(*link, "easy", after), std::nullopt);  // another skill's table
}

// A practice of a level of the large arena: one worm there, recorded and played back.
TEST(Recorder, APracticeOfALargeLevelPlaysBack) {
  HeadlessGame h;
  Game& g = h.game();
  std::vector<Replay> done;
  Recorder recorder(g, [&](Replay&& r) { done.push_back(std::move(r)); });
  recorder.kind = "practice";
  g.levelSource = std::make_shared<LevelFolder>(kData);
  g.platform.random.Seed(9);
  GameSettings& s = g.settings;
  s.mode = kModeSingle;
  s.wormCount = 1;
  s.arenaSize = kArenaLarge;
  s.skill = kSkillEasy;
  s.levelSequence = kSequenceCustom;
  s.levelCount = 1;
  s.levels.Resize(2);
  s.levels[1] = "dm2";
  g.NewGame();
  const int keys[] = {vk::kUp, vk::kLeft, vk::kDown, vk::kRight};
  for (int n = 0; n < 3000 && done.empty(); ++n) {
    if (n % 23 == 0) g.OnKeyDown(keys[(n / 23) % 4]);
    h.Tick();
  }
  recorder.Finish();
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done[0].info.kind, "practice");
  Replay back;
  std::string error;
  ASSERT_TRUE(Decode(EncodeReplay(done[0], nullptr), back, error)) << error;
  const PlaybackResult played = PlayHeadless(back);
  EXPECT_EQ(played.state, ReplayPlayer::State::kEnded) << played.error;
  EXPECT_EQ(played.steps, done[0].info.steps);
}

}  // namespace
}  // namespace gv::replay
