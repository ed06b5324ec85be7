// The sound cues: every cue the game can play is a WAV file the game folder ships, and each picker
// plays in its own mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/frontend/GetReadyDlg.h"
#include "game/present/SoundCues.h"
#include "platform/TextFile.h"
#include "support/FakePlatform.h"
#include "support/FakeScreenHost.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every cue name written in the game's sources ("sound\\mk\\wins" in the C++ text). Names with an
// extension are files of their own (the records), not cues.
std::set<std::string> CueNamesInTheSources() {
  const std::regex literal(R"re("sound((?:\\\\[A-Za-z0-9_]+)+)")re");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(GV_SOURCE_DIR) / "game")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = ReadAll(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
      std::string name = "sound" + (*it)[1].str();
      // The C++ text doubles each backslash of the name.
      for (size_t pos = 0; (pos = name.find("\\\\", pos)) != std::string::npos; ++pos)
        name.replace(pos, 2, "\\");
      names.insert(name);
    }
  }
  return names;
}

// The countdown builds the round's cue from its number: rounds 1..4 are announced.
std::set<std::string> CountdownCues() {
  std::set<std::string> names;
  for (int round = 1; round <= 4; ++round) {
    test::FakeSound sound;
    test::FakeScreenHost host;
    CGetReadyDlg dlg(sound);
    dlg.round = round;
    host.Open(dlg);
    for (int tick = 0; tick < 10 && !host.closed; ++tick) host.Tick(dlg);
    for (const auto& cue : sound.played) names.insert(cue.name);
  }
  return names;
}

// A cue resolves as the sound service resolves it: the name with "/" for "\", plus ".wav".
bool IsShippedWav(const std::string& cue) {
  const fs::path file = fs::path(GV_SOURCE_DIR) / "data" / (NativePath(cue) + ".wav");
  std::ifstream in(file, std::ios::binary);
  char head[12] = {};
  if (!in.read(head, sizeof head)) return false;
  return std::string(head, 4) == "RIFF" && std::string(head + 8, 4) == "WAVE";
}

TEST(SoundCues, EveryCueTheGameCanPlayIsAWavFileOfTheGameFolder) {
  std::set<std::string> cues = CueNamesInTheSources();
  // The catalogue's lists, the single cues of the rules, menus and dialogs: well over forty.
  EXPECT_GT(cues.size(), 40u);
  EXPECT_TRUE(cues.count("sound\\mk\\wins"));
  EXPECT_TRUE(cues.count("sound\\worms\\death12"));
  const std::set<std::string> countdown = CountdownCues();
  EXPECT_TRUE(countdown.count("sound\\mk\\4")) << "the fourth round is announced";
  cues.insert(countdown.begin(), countdown.end());
  for (const std::string& cue : cues) EXPECT_TRUE(IsShippedWav(cue)) << cue;
}

TEST(SoundCues, EachPickerPlaysInItsModeWithOneDrawPerCue) {
  struct Picker {
    const char* name;
    void (SoundCues::*play)();
    bool synchronous;  // heard to its end: the level change and the program's end wait for it
  };
  const Picker pickers[] = {
      {"death", &SoundCues::PlayDeathCue, false},
      {"level complete", &SoundCues::PlayLevelCompleteCue, true},
      {"praise", &SoundCues::PlayPraiseCue, false},
      {"highscore", &SoundCues::PlayHighscoreCue, false},
      {"menu taunt", &SoundCues::PlayMenuTaunt, false},
      {"farewell taunt", &SoundCues::PlayFarewellTaunt, true},
      {"eat", &SoundCues::PlayEatCue, false},
  };
  for (const Picker& k : pickers) {
    SCOPED_TRACE(k.name);
    test::FakeWorld world;
    SoundCues cues(world.sound, world.random);
    // The generator's whole range, its top included, lands on an entry of the list.
    world.random.script = {0, 1, 32767};
    for (int i = 0; i < 50; ++i) (cues.*k.play)();
    ASSERT_EQ(world.sound.played.size(), 50u);
    EXPECT_EQ(world.random.draws, 50);
    for (const auto& cue : world.sound.played) {
      EXPECT_EQ(cue.synchronous, k.synchronous) << cue.name;
      EXPECT_TRUE(IsShippedWav(cue.name)) << cue.name;
    }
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
