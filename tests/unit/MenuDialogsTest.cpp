// The main menu screen and its setup dialogs, headless: click bounds, statistics, the settings
// copy after each setup, the field check and the records paths of the options.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>

#include "game/dialogs/MultiplayerSetupDlg.h"
#include "game/dialogs/PlayerEntryDlg.h"
#include "game/dialogs/SinglePlayerOptionsDlg.h"
#include "game/frontend/MainMenuDlg.h"
#include "game/frontend/NetOrLocalDlg.h"
#include "platform/KeyCodes.h"
#include "support/FakeScreenHost.h"
#include "support/RecordsFixture.h"

namespace gv {
namespace {

using test::FakeScreenHost;

struct NoRecordsDialogs : RecordsDialogs {
  std::string RunNameEntry() override { return "x"; }
  std::string RunTopMessage() override { return "x"; }
};

struct ScriptedMenuDialogs : MainMenuDialogs {
  std::string skill = "normal";
  int choice = 3;
  MultiplayerChoice setup;
  std::vector<std::string> log;
  // The sounds played by the time each panel's first dialog opened.
  const std::vector<test::PlayedCue>* played = nullptr;
  std::vector<test::PlayedCue> soundsBeforeFirstDialog;
  std::string RunSinglePlayerOptions() override {
    log.push_back("options");
    if (played) soundsBeforeFirstDialog = *played;
    return skill;
  }
  int RunNetOrLocal() override {
    log.push_back("netorlocal");
    if (played) soundsBeforeFirstDialog = *played;
    return choice;
  }
  MultiplayerChoice RunMultiplayerSetup() override {
    log.push_back("setup");
    return setup;
  }
  PlayerEntry RunPlayerEntry(int n, const std::string& name) override {
    log.push_back("entry " + std::to_string(n) + " " + name);
    return {name + "!", n >= 3};
  }
  int netRole = 0;
  bool clientConnects = true;
  int RunNetGameSetup() override {
    log.push_back("netsetup");
    return netRole;
  }
  void RunPreferences() override { log.push_back("preferences"); }
  bool RunClientSetup(std::string& name, std::string& host, int& port) override {
    log.push_back("client " + name);
    name = "Joiner";
    host = "box";
    port = 9000;
    return clientConnects;
  }
};

class MainMenu : public test::RecordsFolder {
 protected:
  MainMenu() { records.store().WriteFreshRecords(); }
  Game game{world.Platform_(), world.hooks};
  SoundCues cues{world.sound, world.random};
  NoRecordsDialogs recordsDialogs;
  RecordsService records{world.Platform_(), recordsDialogs, folder};
  ScriptedMenuDialogs dialogs;
  CMainMenuDlg menu{game, cues, records, dialogs};
  FakeScreenHost host;
};

TEST_F(MainMenu, ClickAreasIncludeBothBounds) {
  host.Open(menu);
  struct Case {
    int x, y;
    const char* opens;
  } cases[] = {{19, 84, "options"}, {135, 250, "options"},   {18, 84, ""},
               {136, 250, ""},      {210, 84, "netorlocal"}, {335, 250, "netorlocal"},
               {209, 84, ""},       {336, 250, ""},          {19, 83, ""},
               {19, 251, ""},       {149, 254, ""},          {201, 270, ""}};
  dialogs.skill = "none";
  dialogs.choice = 0;
  for (const Case& c : cases) {
    dialogs.log.clear();
    menu.OnClick(host, c.x, c.y, false);
    EXPECT_EQ(dialogs.log.empty() ? "" : dialogs.log[0], std::string(c.opens)) << c.x << "," << c.y;
  }
  EXPECT_FALSE(host.closed);
  for (auto [x, y] : {std::pair{150, 254}, std::pair{200, 285}}) {
    try {
      menu.OnClick(host, x, y, false);
      FAIL() << "no exit";
    } catch (const ProcessExit& e) {
      EXPECT_EQ(e.code, 1);
    }
  }
}

// Preferences before any game: its labelled spot right of the quit button, or the P key; the menu
// stays open behind it.
TEST_F(MainMenu, PreferencesFromItsSpotOrThePKey) {
  host.Open(menu);
  auto texts = host.canvas.Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].text, "Preferences (P)");
  EXPECT_EQ(std::make_pair(texts[0].x, texts[0].y), std::make_pair(214, 266));
  struct Case {
    int x, y;
    bool opens;
  } cases[] = {{210, 262, true},  {345, 284, true},  {290, 270, true}, {209, 270, false},
               {346, 270, false}, {290, 261, false}, {290, 285, false}};
  for (const Case& c : cases) {
    dialogs.log.clear();
    menu.OnClick(host, c.x, c.y, false);
    EXPECT_EQ(dialogs.log,
              c.opens ? std::vector<std::string>{"preferences"} : std::vector<std::string>{})
        << c.x << "," << c.y;
  }
  dialogs.log.clear();
  host.Key(menu, 'P');
  host.Key(menu, 'O');
  EXPECT_EQ(dialogs.log, std::vector<std::string>{"preferences"});
  EXPECT_FALSE(host.closed);
}

TEST_F(MainMenu, StatisticsDrawnEveryTickWithFourCharacters) {
  host.Open(menu);
  ASSERT_EQ(host.timers[1], 300);
  menu.singleGames = 9999;
  menu.multiGames = 10000;
  menu.playTimeText = "2hr 5min ";
  host.canvas.Clear();
  host.Tick(menu);
  auto texts = host.canvas.Texts();
  ASSERT_EQ(texts.size(), 2u);  // 10000 is not drawn
  EXPECT_EQ(texts[0].text, "9999");
  EXPECT_EQ(std::make_pair(texts[0].x, texts[0].y), std::make_pair(30, 62));
  EXPECT_EQ(texts[0].colour, (Rgb{200, 0, 0}));
  EXPECT_EQ(texts[1].text, "2hr 5min ");
  EXPECT_EQ(texts[1].colour, (Rgb{0, 255, 0}));
  menu.multiGames = 7;
  host.canvas.Clear();
  host.Tick(menu);
  EXPECT_EQ(host.canvas.Texts()[1].text, "7   ");
  EXPECT_EQ(host.canvas.Texts()[1].x, 225);
}

TEST_F(MainMenu, CancelledSinglePlayerKeepsCopyAndCounters) {
  host.Open(menu);
  dialogs.skill = "none";
  menu.OnClick(host, 50, 100, false);
  EXPECT_FALSE(host.closed);
  EXPECT_EQ(menu.settingsCopy.mode, "single");
  EXPECT_EQ(menu.settingsCopy.skill, "none");
  EXPECT_EQ(menu.singleGames, 0);
  dialogs.skill = "hard";
  menu.OnClick(host, 50, 100, false);
  EXPECT_TRUE(host.closed);
  EXPECT_EQ(menu.settingsCopy.skill, "hard");
  EXPECT_EQ(menu.singleGames, 1);
  EXPECT_EQ(menu.settingsCopy.levels[9], "lev9");
}

TEST_F(MainMenu, HeadToHeadLevelListsAndPlayerEntries) {
  host.Open(menu);
  dialogs.setup.arenaSize = "large";
  dialogs.setup.challengers = 4;
  dialogs.setup.style = "vrakka";
  menu.OnClick(host, 250, 100, false);
  ASSERT_TRUE(host.closed);
  const GameSettings& s = menu.settingsCopy;
  EXPECT_EQ(s.levelCount, 4);
  EXPECT_EQ(s.levels[4], "dm4");
  EXPECT_EQ(s.mode, "vrakka");
  EXPECT_EQ(s.wormNames[3], "Blue Worm!");
  EXPECT_EQ(s.computer[3], 1);
  EXPECT_EQ(s.computer[2], 0);
  EXPECT_EQ(dialogs.log.back(), "entry 4 Red Worm");
  EXPECT_EQ(menu.multiGames, 1);
  EXPECT_EQ(world.sound.played.back(), (test::PlayedCue{"sound\\computer\\connect", true}));
}

TEST_F(MainMenu, TwoWormsOnTheNormalArenaPlayTheNineLevels) {
  host.Open(menu);
  menu.OnClick(host, 300, 200, false);
  ASSERT_TRUE(host.closed);
  EXPECT_EQ(menu.settingsCopy.levelCount, 9);
  EXPECT_EQ(menu.settingsCopy.levels[9], "lev9");
  EXPECT_EQ(dialogs.log, (std::vector<std::string>{"netorlocal", "setup", "entry 1 Green Worm",
                                                   "entry 2 Orange Worm"}));
}

TEST_F(MainMenu, CustomSequenceIsRead) {
  host.Open(menu);
  ASSERT_TRUE(WriteTextFile(folder + "/seq.txt", "dm2\ndm1\n"));
  dialogs.setup.levelSequence = "custom";
  dialogs.setup.arenaSize = "large";
  dialogs.setup.customSequenceFile = folder + "/seq.txt";
  menu.OnClick(host, 250, 100, false);
  ASSERT_TRUE(host.closed);
  EXPECT_EQ(menu.settingsCopy.levelCount, 2);
  EXPECT_EQ(menu.settingsCopy.levels[1], "dm2");
}

TEST_F(MainMenu, CustomSequenceMissingStaysOpen) {
  host.Open(menu);
  dialogs.setup.levelSequence = "custom";
  dialogs.setup.customSequenceFile = folder + "/none.txt";
  menu.OnClick(host, 250, 100, false);
  EXPECT_FALSE(host.closed);
  EXPECT_EQ(menu.settingsCopy.skill, "none");
  EXPECT_EQ(world.ui.boxes.back().caption, "Illegal file name");
  EXPECT_EQ(dialogs.log.back(), "setup");
}

TEST_F(MainMenu, CancelledSetupLeavesItsValuesInTheCopy) {
  host.Open(menu);
  dialogs.setup.speed = "none";
  dialogs.setup.challengers = 3;
  dialogs.setup.arenaSize = "large";
  menu.OnClick(host, 250, 100, false);
  EXPECT_FALSE(host.closed);
  EXPECT_EQ(menu.settingsCopy.skill, "none");
  EXPECT_EQ(menu.settingsCopy.wormCount, 3);
  EXPECT_EQ(menu.settingsCopy.levelCount, 4);
  EXPECT_EQ(dialogs.log.back(), "setup");  // no player entry
  EXPECT_EQ(menu.multiGames, 0);
  dialogs.choice = 0;  // the screen closed without a choice: nothing more
  dialogs.log.clear();
  menu.OnClick(host, 250, 100, false);
  EXPECT_EQ(dialogs.log, std::vector<std::string>{"netorlocal"});
}

// The network half: "Net Game Setup", then the server's usual setup or the client's own.
TEST_F(MainMenu, NetworkHalfHostsOrJoins) {
  host.Open(menu);
  dialogs.choice = 1;
  dialogs.netRole = 0;  // Cancel
  menu.OnClick(host, 250, 100, false);
  EXPECT_EQ(dialogs.log, (std::vector<std::string>{"netorlocal", "netsetup"}));
  EXPECT_FALSE(host.closed);
  EXPECT_EQ(menu.netRequest.role, 0);

  dialogs.log.clear();
  dialogs.netRole = 2;
  dialogs.clientConnects = false;  // Escape in "Client Setup"
  menu.OnClick(host, 250, 100, false);
  EXPECT_FALSE(host.closed);
  EXPECT_EQ(menu.netRequest.role, 0);
  dialogs.clientConnects = true;
  dialogs.log.clear();
  menu.OnClick(host, 250, 100, false);
  EXPECT_TRUE(host.closed);
  EXPECT_EQ(menu.netRequest.role, 2);
  EXPECT_EQ(menu.netRequest.name, "Joiner");
  EXPECT_EQ(menu.netRequest.host, "box");
  EXPECT_EQ(menu.netRequest.port, 9000);
  EXPECT_EQ(dialogs.log.size(), 3u);  // no multiplayer setup for a client
  EXPECT_EQ(menu.multiGames, 1);
}

TEST_F(MainMenu, NetworkServerGoesThroughTheUsualSetup) {
  host.Open(menu);
  dialogs.choice = 1;
  dialogs.netRole = 1;
  dialogs.setup.challengers = 2;
  menu.OnClick(host, 250, 100, false);
  EXPECT_TRUE(host.closed);
  EXPECT_EQ(menu.netRequest.role, 1);
  EXPECT_EQ(dialogs.log, (std::vector<std::string>{"netorlocal", "netsetup", "setup",
                                                   "entry 1 Green Worm", "entry 2 Orange Worm"}));
  EXPECT_EQ(menu.settingsCopy.wormCount, 2);
}

TEST_F(MainMenu, SavedGameClosesAtOnceForTheResume) {
  WriteRecords(records::FreshRecordsText() + "\ntester\n");
  host.Open(menu);
  ASSERT_EQ(world.ui.boxes.size(), 1u);
  EXPECT_EQ(world.ui.boxes[0].text, "You have a saved game");
  EXPECT_EQ(world.ui.boxes[0].caption, "tester");
  EXPECT_TRUE(host.closed);
  EXPECT_EQ(host.result, kResultOk);
  EXPECT_TRUE(host.timers.empty());
  EXPECT_EQ(menu.settingsCopy.mode, "saved");
  EXPECT_EQ(menu.settingsCopy.wormCount, 1);
  EXPECT_EQ(menu.settingsCopy.levels[1], "lev1");
}

// Each panel looks at the records again before its setup: a saved game that came meanwhile (the
// boss key of another game) is resumed at once, no setup shown.
TEST_F(MainMenu, APanelChecksTheRecordsBeforeItsSetup) {
  for (int x : {50, 250}) {
    SCOPED_TRACE(x);
    WriteRecords(records::FreshRecordsText());
    ScriptedMenuDialogs scripted;
    CMainMenuDlg fresh{game, cues, records, scripted};
    FakeScreenHost screen;
    screen.Open(fresh);
    ASSERT_FALSE(screen.closed);
    WriteRecords(records::FreshRecordsText() + "\ntester\n");
    fresh.OnClick(screen, x, 100, false);
    EXPECT_TRUE(screen.closed);
    EXPECT_EQ(fresh.settingsCopy.mode, "saved");
    EXPECT_TRUE(scripted.log.empty()) << scripted.log.front();
  }
}

// Either panel greets the player with one of the menu's taunts, played on while its first dialog
// opens.
TEST_F(MainMenu, APanelTauntsBeforeItsFirstDialog) {
  const std::set<std::string> taunts{
      "sound\\mk\\prepdie",    "sound\\mk\\excelent", "sound\\mk\\laugh1",
      "sound\\mk\\laugh2",     "sound\\mk\\laugh3",   "sound\\mk\\still_trying",
      "sound\\mk\\make_laugh", "sound\\mk\\willdie",  "sound\\mk\\never"};
  dialogs.played = &world.sound.played;
  dialogs.skill = "none";
  dialogs.choice = 0;
  host.Open(menu);
  for (int x : {50, 250}) {
    SCOPED_TRACE(x);
    world.sound.played.clear();
    dialogs.soundsBeforeFirstDialog.clear();
    menu.OnClick(host, x, 100, false);
    ASSERT_EQ(dialogs.soundsBeforeFirstDialog.size(), 1u);
    EXPECT_TRUE(taunts.count(dialogs.soundsBeforeFirstDialog[0].name))
        << dialogs.soundsBeforeFirstDialog[0].name;
    EXPECT_FALSE(dialogs.soundsBeforeFirstDialog[0].synchronous);
  }
}

TEST_F(MainMenu, FirstOpeningWelcomesAndEscapeLeaves) {
  std::filesystem::remove(store.RecordsFile());
  host.Open(menu);
  ASSERT_EQ(world.ui.boxes.size(), 1u);
  EXPECT_EQ(world.ui.boxes[0].caption, "Welcome to Gorlids Vrakka!");
  EXPECT_FALSE(host.closed);
  menu.OnKey(host, vk::kReturn);
  EXPECT_FALSE(host.closed);
  try {
    menu.OnKey(host, vk::kEscape);
    FAIL() << "no exit";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_FALSE(world.sound.played.empty());
  EXPECT_TRUE(world.sound.played.back().synchronous);  // the farewell taunt to its end
}

TEST(NetOrLocal, HalvesSplitAt184) {
  test::FakeUi ui;
  for (auto [x, choice, boxes] :
       {std::tuple{183, 1, 0}, std::tuple{184, 3, 0}, std::tuple{0, 1, 0}}) {
    CNetOrLocalDlg dlg(ui);
    FakeScreenHost host;
    ui.boxes.clear();
    dlg.OnClick(host, x, 10, false);
    EXPECT_EQ(dlg.choice, choice) << x;
    EXPECT_EQ(static_cast<int>(ui.boxes.size()), boxes) << x;
    EXPECT_TRUE(host.closed);
  }
}

TEST(MultiplayerSetup, FieldCheckCorrections) {
  test::FakeUi ui;
  struct Case {
    const char *challengers, *lives, *rounds;
    int c, l, r, selection;
  } cases[] = {{"7", "3", "1", 4, 3, 1, 0},
               {"1", "0", "5", 2, 3, 2, 1},
               {"3", "150", "0", 3, 99, 1, 0},
               {"2", "-4", "2", 2, 3, 2, 1}};
  for (const Case& c : cases) {
    CMultiplayerSetupDlg dlg(ui);
    SetupFields f;
    dlg.OnInitDialog(f);
    f.challengers = c.challengers;
    f.lives = c.lives;
    f.rounds = c.rounds;
    dlg.OnTimer(f);
    EXPECT_EQ(dlg.challengers, c.c);
    EXPECT_EQ(dlg.lives, c.l);
    EXPECT_EQ(dlg.rounds, c.r);
    EXPECT_EQ(f.challengers, std::to_string(c.c));
    EXPECT_EQ(f.lives, std::to_string(c.l));
    EXPECT_EQ(f.arenaSelection, c.selection);
  }
  EXPECT_TRUE(ui.boxes.empty());
}

TEST(MultiplayerSetup, BackspaceHoldsTheCheckAndNonNumbersAreRefused) {
  test::FakeUi ui;
  CMultiplayerSetupDlg dlg(ui);
  SetupFields f;
  dlg.OnInitDialog(f);
  dlg.OnKeyDown(vk::kBack);
  f.lives = "";
  dlg.OnTimer(f);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(f.lives, "");
  dlg.OnKeyDown('A');
  f.lives = "abc";
  dlg.OnTimer(f);
  dlg.OnTimer(f);  // the same text is refused once
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(dlg.lives, 3);
  EXPECT_FALSE(dlg.OnOk(f));
  EXPECT_EQ(ui.boxes.size(), 2u);
  f.lives = "5";
  f.arenaSelection = 0;
  EXPECT_TRUE(dlg.OnOk(f));
  EXPECT_EQ(dlg.lives, 5);
  EXPECT_EQ(dlg.arenaSize, "large");
  dlg.OnChoice(CMultiplayerSetupDlg::kFast);
  EXPECT_TRUE(dlg.fastChecked && !dlg.mediumChecked && !dlg.slowChecked);
  dlg.OnCancel();
  EXPECT_EQ(dlg.speed, "none");
}

TEST(PlayerEntry, PromptNameAndEscapeDefaults) {
  CPlayerEntryDlg dlg;
  dlg.playerNumber = 3;
  dlg.playerName = "Blue Worm";
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.prompt, "Player 3 please enter your name");
  EXPECT_FALSE(dlg.computerSteered);
  dlg.OnComputer();
  EXPECT_TRUE(dlg.computerSteered && dlg.computerChecked && !dlg.humanChecked);
  dlg.OnEnterArena("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(dlg.playerName, "abcdefghijklmnopqrst");
  EXPECT_EQ(dlg.NameColour(), kReadableBlue);
}

// The contrast of a text colour with black, as the web's guidelines count it: 4.5 reads as body
// text, pure blue's 2.4 does not.
double ContrastWithBlack(Rgb c) {
  auto linear = [](uint8_t v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  return (luminance + 0.05) / 0.05;
}

// Every colour the dialogs write on black reads: the four players' names and prompts, the flashing
// first row, the countdown's blue round number.
TEST(TextOnBlack, EveryColourReads) {
  for (int player = 1; player <= 4; ++player) {
    CPlayerEntryDlg dlg;
    dlg.playerNumber = player;
    EXPECT_GE(ContrastWithBlack(dlg.NameColour()), 4.5) << "player " << player;
  }
  for (const Rgb& c : CSinglePlayerOptionsDlg::kCycleColours)
    EXPECT_GE(ContrastWithBlack(c), 4.5) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

class SinglePlayerOptions : public test::RecordsFolder {};

TEST_F(SinglePlayerOptions, FirstUseWelcomeThenTheNormalTable) {
  CSinglePlayerOptionsDlg dlg(store, world.ui);
  dlg.OnInitDialog();
  ASSERT_EQ(world.ui.boxes.size(), 1u);
  EXPECT_EQ(world.ui.boxes[0].caption, "Welcome to Gorlids Vrakka!");
  EXPECT_TRUE(dlg.mediumChecked);
  EXPECT_EQ(dlg.messageLabel, dlg.name1 + " says:");
  EXPECT_FALSE(WorkingCopyLeft());
  dlg.OnSkill(CSinglePlayerOptionsDlg::kHard);
  dlg.OnSkill(CSinglePlayerOptionsDlg::kHard);
  EXPECT_TRUE(dlg.hardChecked && !dlg.mediumChecked);
  EXPECT_EQ(world.ui.boxes.size(), 1u);
}

TEST_F(SinglePlayerOptions, MissingBlockResetsAndKeepsTheShownTable) {
  WriteRecords("statistics\nnothing else\n");
  CSinglePlayerOptionsDlg dlg(store, world.ui);
  dlg.OnInitDialog();
  ASSERT_EQ(world.ui.boxes.size(), 1u);
  EXPECT_EQ(world.ui.boxes[0].caption, "CRITTICAL ERROR");
  EXPECT_EQ(dlg.name1, "Gorlids Vrakka");
  EXPECT_EQ(dlg.score1, 3);
  dlg.OnSkill(CSinglePlayerOptionsDlg::kEasy);  // the fresh records have the block
  EXPECT_EQ(world.ui.boxes.size(), 1u);
}

// The cycle goes on from where the caller kept it, and wraps after the fifth colour.
TEST(SinglePlayerOptionsCycle, GoesOnFromWhereTheLastOpeningStopped) {
  test::FakeUi ui;
  test::FakeWorld world;
  RecordsStore store(world.Platform_(), "/nonexistent-folder");
  CSinglePlayerOptionsDlg a(store, ui), b(store, ui);
  a.colourCycle = 3;
  a.OnTimer();
  EXPECT_EQ(a.FirstRowColour(), (Rgb{255, 255, 255}));
  b.colourCycle = a.colourCycle;
  b.OnTimer();
  EXPECT_EQ(b.FirstRowColour(), (Rgb{255, 0, 0}));
}

}  // namespace
}  // namespace gv
