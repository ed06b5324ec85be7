// The sound cue pickers: every entry in its place, each with its own way of playing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/present/SoundCues.h"
#include "support/FakePlatform.h"

namespace gv {
namespace {

struct PickerCase {
  const char* name;
  void (SoundCues::*play)();
  bool synchronous;
  std::vector<std::string> entries;
};

std::vector<PickerCase> Pickers() {
  std::vector<std::string> deaths;
  for (int i = 1; i <= 12; ++i) deaths.push_back("sound\\worms\\death" + std::to_string(i));
  return {
      {"death", &SoundCues::PlayDeathCue, false, deaths},
      {"level complete",
       &SoundCues::PlayLevelCompleteCue,
       true,
       {"sound\\mk\\prepdie", "sound\\mk\\easy", "sound\\mk\\excelent", "sound\\mk\\laugh1",
        "sound\\mk\\laugh2", "sound\\mk\\laugh3", "sound\\mk\\outstand", "sound\\mk\\superb",
        "sound\\mk\\welldone", "sound\\mk\\willdie", "sound\\mk\\never"}},
      {"praise",
       &SoundCues::PlayPraiseCue,
       false,
       {"sound\\mk\\animality", "sound\\mk\\babality", "sound\\mk\\excelent", "sound\\mk\\fatality",
        "sound\\mk\\outstand", "sound\\mk\\superb", "sound\\mk\\welldone"}},
      {"highscore",
       &SoundCues::PlayHighscoreCue,
       false,
       {"sound\\mk\\welldone", "sound\\mk\\excelent", "sound\\mk\\superb"}},
      {"menu taunt",
       &SoundCues::PlayMenuTaunt,
       false,
       {"sound\\mk\\prepdie", "sound\\mk\\excelent", "sound\\mk\\laugh1", "sound\\mk\\laugh2",
        "sound\\mk\\laugh3", "sound\\mk\\still_trying", "sound\\mk\\make_laugh",
        "sound\\mk\\willdie", "sound\\mk\\never", "sound\\mk\\never"}},
      {"farewell taunt",
       &SoundCues::PlayFarewellTaunt,
       true,
       {"sound\\mk\\fool", "sound\\mk\\nuthin", "sound\\mk\\laugh1", "sound\\mk\\laugh2",
        "sound\\mk\\laugh3", "sound\\mk\\iwin", "sound\\mk\\fatality", "sound\\mk\\yousuck"}},
      {"eat", &SoundCues::PlayEatCue, false, {"sound\\worms\\eat1", "sound\\worms\\eat2"}},
  };
}

TEST(SoundCues, EachPickerPlaysTheEntryOfItsDrawInItsMode) {
  for (const auto& k : Pickers()) {
    SCOPED_TRACE(k.name);
    test::FakeWorld world;
    SoundCues cues(world.sound, world.random);
    const int size = static_cast<int>(k.entries.size());
    // Draws 0..size-1 walk the list in order; then a large draw wraps round by the list's size,
    // and 32767 (the generator's top) still lands inside it.
    for (int v = 0; v < size; ++v) world.random.script.push_back(v);
    world.random.script.push_back(5 * size + 1);
    world.random.script.push_back(32767);
    for (int i = 0; i < size + 2; ++i) (cues.*k.play)();

    std::vector<test::PlayedCue> expected;
    for (const auto& e : k.entries) expected.push_back({e, k.synchronous});
    expected.push_back({k.entries[1], k.synchronous});
    expected.push_back({k.entries[32767 % size], k.synchronous});
    EXPECT_EQ(world.sound.played, expected);
    EXPECT_EQ(world.random.draws, size + 2);  // one draw per cue
  }
}

TEST(SoundCues, ColourCueNamesTheWormInTheModeAsked) {
  test::FakeWorld world;
  SoundCues cues(world.sound, world.random);
  cues.PlayColourCue(1, true);
  cues.PlayColourCue(2, false);
  cues.PlayColourCue(3, true);
  cues.PlayColourCue(4, true);
  cues.PlayCue("sound\\mk\\wins", true);
  EXPECT_EQ(world.sound.played, (std::vector<test::PlayedCue>{{"sound\\mk\\green", true},
                                                              {"sound\\mk\\orange", false},
                                                              {"sound\\mk\\blue", true},
                                                              {"sound\\mk\\red", true},
                                                              {"sound\\mk\\wins", true}}));
  EXPECT_EQ(world.random.draws, 0);
}

}  // namespace
}  // namespace gv
