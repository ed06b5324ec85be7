// The preferences: what a missing or damaged settings file gives, what a change rewrites, the
// worms' own keys on their way to the rules, the key capture's refusals and the remembered setup.
#include <gtest/gtest.h>

#include "OnlineFakes.h"
#include "game/dialogs/MultiplayerSetupDlg.h"
#include "game/dialogs/Preferences.h"
#include "game/dialogs/PreferencesDlg.h"
#include "platform/KeyCodes.h"
#include "support/FakePlatform.h"

namespace gv {
namespace {

using test::MemorySettings;

TEST(Preferences, MissingOrDamagedValuesAreTheDefaultsAndAChangeWritesOnlyItself) {
  MemorySettings empty;
  EXPECT_EQ(LoadPreferences(empty), Preferences{});
  EXPECT_FALSE(LoadPreferences(empty).wormMarkings) << "the worms come plain";
  EXPECT_TRUE(empty.writes.empty());

  MemorySettings bad;
  bad.values = {{"Sound/Volume", "140"},
                {"Display/Scale", "9"},
                {"Controls/Green", "113 114 111"},
                {"Controls/Orange", "38 40 25 x"},
                {"Controls/Red", "999 46 31 45"}};
  EXPECT_EQ(LoadPreferences(bad), Preferences{});
  // Two worms on one key: today's keys, not a guess.
  MemorySettings clash;
  clash.values = {{"Controls/Green", "38 114 111 116"}};
  EXPECT_EQ(LoadPreferences(clash).keys, DefaultWormKeys());

  MemorySettings settings;
  Preferences now;
  now.volume = 40;
  now.keys[1][DirIndex(Dir::Left)] = 24;
  now.wormMarkings = true;
  SavePreferences(settings, now, Preferences{});
  EXPECT_EQ(settings.writes,
            (std::vector<std::string>{"Controls/Green=24 114 111 116", "Sound/Volume=40",
                                      "Display/WormMarkings=1"}));
  EXPECT_EQ(LoadPreferences(settings), now);
}

TEST(Preferences, AskingTheRouterIsOnUnlessTheFileOrTheBoxTurnsItOff) {
  MemorySettings settings;
  EXPECT_TRUE(LoadPreferences(settings).askRouter);
  settings.values["Network/AskRouter"] = "0";
  EXPECT_FALSE(LoadPreferences(settings).askRouter);
  MemorySettings saved;
  CPreferencesDlg dlg(saved, Preferences{}, nullptr);
  dlg.SetAskRouter(false);
  EXPECT_EQ(saved.writes, std::vector<std::string>{"Network/AskRouter=0"});
  EXPECT_FALSE(LoadPreferences(saved).askRouter);
}

TEST(Preferences, TodaysKeysReachTheRulesAsThemselves) {
  const WormKeys keys = DefaultWormKeys();
  struct Case {
    unsigned keycode;
    int key;
  } cases[] = {{113, vk::kLeft}, {116, vk::kDown}, {38, vk::kA},     {25, vk::kW},
               {83, vk::kNum4},  {88, vk::kNum2},  {84, vk::kNum5},  {45, vk::kK},
               {65, vk::kSpace}, {68, vk::kF2},    {9, vk::kEscape}, {24, 'Q'}};
  for (const Case& c : cases) EXPECT_EQ(SteeringKeyFor(keys, c.keycode, c.key), c.key) << c.key;
}

TEST(Preferences, OwnKeysSteerByPositionAndTheOldKeyFallsSilent) {
  WormKeys keys = DefaultWormKeys();
  keys[1][DirIndex(Dir::Left)] = 24;  // green's Left on the key right of Tab
  keys[3][DirIndex(Dir::Down)] = 89;  // blue's Down on keypad 3
  EXPECT_EQ(SteeringKeyFor(keys, 24, 'Q'), vk::kLeft);
  // The same place under another layout: still green's Left.
  EXPECT_EQ(SteeringKeyFor(keys, 24, 'A'), vk::kLeft);
  EXPECT_EQ(SteeringKeyFor(keys, 113, vk::kLeft), vk::kNone) << "the arrow steers nobody now";
  EXPECT_EQ(SteeringKeyFor(keys, 89, vk::kNumpad0 + 3), vk::kNum2);
  EXPECT_EQ(SteeringKeyFor(keys, 88, vk::kNum2), vk::kNone);
  EXPECT_EQ(SteeringKeyFor(keys, 84, vk::kNum5), vk::kNone) << "keypad 5 went with keypad 2";
  EXPECT_EQ(SteeringKeyFor(keys, 65, vk::kSpace), vk::kSpace);
}

TEST(Preferences, KeyCaptureRefusesTheGamesKeysAndOtherWormsKeys) {
  MemorySettings settings;
  std::vector<Preferences> applied;
  CPreferencesDlg dlg(settings, Preferences{}, [&](const Preferences& p) { applied.push_back(p); });
  struct Case {
    unsigned keycode;
    int key;
    const char* word;
  } refused[] = {
      {68, vk::kF2, "F2 starts a new game"},   {69, vk::kF3, "F3 opens the main menu"},
      {70, vk::kF4, "F4 is the boss key"},     {65, vk::kSpace, "Space and Pause"},
      {127, vk::kPause, "Space and Pause"},    {72, vk::kF1 + 5, "F6 switches the sound"},
      {95, vk::kF1 + 10, "F11 switches"},      {38, vk::kA, "the orange worm's Left"},
      {88, vk::kNum2, "the blue worm's Down"}, {114, vk::kRight, "the green worm's Right"},
  };
  for (const Case& c : refused) {
    const std::string word = dlg.CaptureKey(1, Dir::Left, c.keycode, c.key);
    EXPECT_NE(word.find(c.word), std::string::npos) << word;
  }
  EXPECT_TRUE(applied.empty());
  EXPECT_TRUE(settings.writes.empty());
  EXPECT_EQ(dlg.Prefs().keys, DefaultWormKeys());

  EXPECT_EQ(dlg.CaptureKey(1, Dir::Left, 113, vk::kLeft), "") << "its own key again";
  EXPECT_EQ(dlg.CaptureKey(1, Dir::Left, 24, 'Q'), "");
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied.back().keys[1][DirIndex(Dir::Left)], 24u);
  EXPECT_EQ(settings.values["Controls/Green"], "24 114 111 116");
  // The freed arrow may go to another worm; now Q is green's and refused to red.
  EXPECT_EQ(dlg.CaptureKey(4, Dir::Left, 113, vk::kLeft), "");
  EXPECT_NE(dlg.CaptureKey(4, Dir::Up, 24, 'Q').find("green worm's Left"), std::string::npos);

  dlg.SetVolume(30);
  dlg.SetSoundOn(false);
  dlg.RestoreDefaults();
  EXPECT_EQ(applied.back(), Preferences{});
  EXPECT_EQ(LoadPreferences(settings), Preferences{});
}

TEST(Preferences, TheLastSetupIsRememberedFromTheSecondStart) {
  MemorySettings settings;
  {
    SetupMemory first(&settings);
    const MultiplayerChoice start = first.SetupStart();
    EXPECT_EQ(start.speed, "normal");
    EXPECT_EQ(start.challengers, 2);
    bool computer = true;
    EXPECT_EQ(first.PlayerStart(2, "Orange Worm", computer), "Orange Worm");
    EXPECT_FALSE(computer);
    MultiplayerChoice cancelled;
    cancelled.speed = "none";
    first.SetupChosen(cancelled);
    EXPECT_TRUE(settings.writes.empty()) << "a cancelled setup is not kept";

    MultiplayerChoice chosen;
    chosen.speed = "hard";
    chosen.style = "vrakka";
    chosen.challengers = 3;
    chosen.arenaSize = "large";
    chosen.levelSequence = "custom";
    chosen.customSequenceFile = "Mine.txt";
    chosen.lives = 7;
    chosen.rounds = 2;
    first.SetupChosen(chosen);
    first.PlayerChosen(1, "Ann", false);
    first.PlayerChosen(2, "Bob", true);
    first.PlayerChosen(3, "Cy", false);
  }
  SetupMemory second(&settings);
  const MultiplayerChoice start = second.SetupStart();
  EXPECT_EQ(start.speed, "hard");
  EXPECT_EQ(start.style, "vrakka");
  EXPECT_EQ(start.challengers, 3);
  EXPECT_EQ(start.arenaSize, "large");
  EXPECT_EQ(start.levelSequence, "custom");
  EXPECT_EQ(start.customSequenceFile, "Mine.txt");
  EXPECT_EQ(start.lives, 7);
  EXPECT_EQ(start.rounds, 2);
  bool computer = false;
  EXPECT_EQ(second.PlayerStart(2, "Orange Worm", computer), "Bob");
  EXPECT_TRUE(computer);
  EXPECT_EQ(second.PlayerStart(4, "Red Worm", computer), "Red Worm");
  EXPECT_FALSE(computer);

  // The setup dialog opens with those choices checked.
  test::FakeUi ui;
  CMultiplayerSetupDlg dlg(ui);
  static_cast<MultiplayerChoice&>(dlg) = start;
  SetupFields fields;
  dlg.OnInitDialog(fields);
  EXPECT_TRUE(dlg.fastChecked && !dlg.mediumChecked && !dlg.slowChecked);
  EXPECT_TRUE(dlg.vrakkaChecked && !dlg.deathmatchChecked);
  EXPECT_TRUE(dlg.customChecked && !dlg.originalChecked);
  EXPECT_EQ(fields.arenaSelection, 0);
  EXPECT_EQ(fields.lives, "7");

  // Remembering off: the rules' defaults, nothing kept.
  SetupMemory off(nullptr);
  EXPECT_EQ(off.SetupStart().speed, "normal");
  EXPECT_EQ(off.PlayerStart(2, "Orange Worm", computer), "Orange Worm");
  const size_t writes = settings.writes.size();
  off.PlayerChosen(1, "Zed", false);
  EXPECT_EQ(settings.writes.size(), writes);
}

}  // namespace
}  // namespace gv
