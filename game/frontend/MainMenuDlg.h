// The main menu screen: a picture with a single player panel, a head-to-head panel and a quit
// button, the game counters and the play time drawn over it. A click on a panel runs the setup
// dialogs and fills the screen's settings copy, which the main window then plays.
#pragma once

#include <string>

#include "game/dialogs/MultiplayerSetupDlg.h"
#include "game/present/SoundCues.h"
#include "game/records/RecordsService.h"
#include "game/sim/Game.h"
#include "platform/KeyCodes.h"
#include "platform/PictureScreen.h"

namespace gv {

// The dialogs the menu opens, run modally; the GTK side shows the real ones, tests answer from a
// script.
class MainMenuDialogs {
 public:
  virtual ~MainMenuDialogs() = default;
  // CSinglePlayerOptionsDlg: its `skill`, "none" when cancelled.
  virtual std::string RunSinglePlayerOptions() = 0;
  // CNetOrLocalDlg: its `choice` (3: a game on this computer).
  virtual int RunNetOrLocal() = 0;
  // CMultiplayerSetupDlg: its members (`speed` "none" when cancelled).
  virtual MultiplayerChoice RunMultiplayerSetup() = 0;
  // CPlayerEntryDlg for worm `playerNumber` with the default `playerName`: the name and whether
  // the computer steers it.
  struct PlayerEntry {
    std::string playerName;
    bool computerSteered = false;
  };
  virtual PlayerEntry RunPlayerEntry(int playerNumber, const std::string& playerName) = 0;
  // CNetGameSetupDlg: 1 server, 2 client, 0 cancelled.
  virtual int RunNetGameSetup() { return 0; }
  // CClientSetupDlg: false when cancelled; else the name and the server's host and port.
  virtual bool RunClientSetup(std::string& /*name*/, std::string& /*host*/, int& /*port*/) {
    return false;
  }
  // The Preferences dialog (keys, pads, sound, display), as the game's Options menu opens it.
  virtual void RunPreferences() {}
};

// A network game the menu chose: the main window runs its lobby and plays it.
struct NetRequest {
  int role = 0;      // 0 none, 1 this machine hosts (the settings copy is the match), 2 joins
  std::string name;  // a client: the player's name
  std::string host;  // a client: the server
  int port = 0;
};

// A click area of the picture; both bounds belong to it.
struct ClickArea {
  int left, right, top, bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

class CMainMenuDlg : public PictureScreenBehaviour {
 public:
  static constexpr int kPicture = 161;
  static constexpr int kTimerId = 1, kTimerMs = 300;
  static constexpr ClickArea kQuitArea{150, 200, 254, 285};
  static constexpr ClickArea kSinglePlayerArea{19, 135, 84, 250};
  static constexpr ClickArea kHeadToHeadArea{210, 335, 84, 250};
  // The small labelled spot right of the quit button that opens Preferences, as the P key does.
  static constexpr ClickArea kPreferencesArea{210, 345, 262, 284};
  static constexpr int kPreferencesKey = 'P';
  static constexpr int kPreferencesX = 214, kPreferencesY = 266;
  static constexpr const char* kPreferencesLabel = "Preferences (P)";
  // Where the statistics go over the picture.
  static constexpr int kSingleGamesX = 30, kMultiGamesX = 225, kCountersY = 62;
  static constexpr int kPlayTimeX = 20, kPlayTimeY = 260;

  CMainMenuDlg(Game& game, SoundCues& cues, RecordsService& records, MainMenuDialogs& dialogs)
      : game_(game), cues_(cues), records_(records), dialogs_(dialogs) {}

  // The settings copy, with the values the screen starts with; the main window takes it over
  // when the screen has closed.
  GameSettings settingsCopy;
  int singleGames = 0, multiGames = 0;  // games started, from the records' statistics
  std::string userName;                 // the user's name, or "Gorlids": the saved game's key
  std::string playTimeText;             // "<hours>hr <minutes>min "
  NetRequest netRequest;                // a network game, when one was chosen

  std::string Caption() const override { return {}; }
  int PictureId() const override { return kPicture; }
  int ClientWidth() const override { return 350; }
  int ClientHeight() const override { return 293; }
  void OnInit(ScreenHost& host) override;
  void OnTimer(ScreenHost& host, int id) override;
  void OnKey(ScreenHost& host, int key) override;
  void OnClick(ScreenHost& host, int x, int y, bool right) override;
  // Closing the caption-less window from the desktop leaves the program, as Escape does.
  void OnCloseBox(ScreenHost& host) override { OnKey(host, vk::kEscape); }

  // At opening and before each setup: first use, the statistics, a saved game to resume (the
  // screen then closes). True when the screen is still open.
  bool CheckRecords(ScreenHost& host);
  void DrawStatistics(Screen& canvas) const;

 private:
  void SinglePlayer(ScreenHost& host);
  void HeadToHead(ScreenHost& host);
  // The network half of the choice: "Net Game Setup", then the server's setup or the client's.
  // False when it was cancelled.
  bool NetworkGame();
  void SetLevelList();
  [[noreturn]] void Quit();

  Game& game_;
  SoundCues& cues_;
  RecordsService& records_;
  MainMenuDialogs& dialogs_;
  bool closed_ = false;
};

}  // namespace gv
