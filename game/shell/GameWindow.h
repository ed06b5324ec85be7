// The main game window, CGameDlg: the arena, the menu bar, the keyboard filter and the commands
// that start, pause and leave games. It owns the game object and answers the game's hooks.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/checkmenuitem.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/menubar.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <string>

#include "game/dialogs/Preferences.h"
#include "game/dialogs/gtk/HighscoreDialogViews.h"
#include "game/frontend/MainMenuDlg.h"
#include "game/net/LockstepTimers.h"
#include "game/records/RecordsService.h"
#include "game/shell/WiredGame.h"
#include "platform/gtk/ArenaScreen.h"
#include "platform/gtk/GamePads.h"
#include "platform/gtk/GlibTimers.h"
#include "platform/gtk/GtkPictures.h"
#include "platform/gtk/GtkUi.h"
#include "platform/gtk/KeyFileSettings.h"
#include "platform/gtk/PosixSystem.h"
#include "platform/gtk/SdlSound.h"

namespace gv {

// The command ids of the menu bar's items.
namespace cmd {
constexpr int kAbout = 32771, kExit = 32772, kNewGame = 32773, kHelp = 32775, kPause = 32776,
              kLevelEditor = 32777, kBossKey = 32778, kMainMenu = 32779, kMessageOfTheDay = 32789,
              kSlimey = 32790, kSound = 32791, kPreferences = 32792;
}  // namespace cmd

struct NetPlay;

class CGameDlg final : public Gtk::Window, public GameHooks {
 public:
  CGameDlg(gtk::GtkPictures& pictures, gtk::SdlSound& sound, gtk::PosixSystem& system,
           Random& random);
  ~CGameDlg() override;

  // Runs once the window is on screen: player name, then the main menu.
  void OnInitDialog();

  // Runs the menu command `id` (the menu items call it; tests may too).
  void OnCommand(int id);

  // The window fits the arena of the current arena size exactly, centred on the screen, and is
  // shown with the keyboard focus.
  void SizeForArena();

  Game& game() { return game_; }
  // The arena's screen (the latency probe watches its copies onto the window).
  gtk::ArenaScreen& Arena() { return screen_; }

  // A network match from its lobby to its end (the menu starts it; tools may too): back from
  // here once the match has begun, or has failed to and the main menu is on its way.
  void RunNetGame(const NetRequest& request);
  // The worm this machine's player steers: its own in a network match, else the first.
  int LocalWorm() const;
  // The steps a key waits in a network match before it steers (0 outside one).
  int NetInputDelay() const;

  // The player's preferences, applied at once: sound, keys, fullscreen and the window's scale.
  void ApplyPreferences(const Preferences& prefs);
  const Preferences& Prefs() const { return prefs_; }
  bool Fullscreen() const { return fullscreen_; }
  gtk::GamePads& Pads() { return pads_; }
  // The worm pad `id` steers now (0: none).
  int PadWorm(int id) const;

  // ---- GameHooks ----
  bool RunCountdown(int round, int rounds) override;
  void ShowFatality() override;
  void ShowMatchBoard(const std::array<std::string, 4>& names,
                      const std::array<int, 4>& scores) override;
  void ShowPauseScreen() override;
  void SetTitle(const std::string& title) override;
  void LoadHighscores() override;
  [[noreturn]] void ExitProgram() override;
  void MainMenu() override;
  void BossKey() override;

 private:
  // GameMenu.cpp
  void BuildMenu();
  void StartLevelEditor();
  // MainMenuCommand.cpp
  GameSettings RunMainMenuScreen(NetRequest* net);
  void ApplyMenuChoice(const GameSettings& choice);
  // GameWindow.cpp
  void HideForMenu();
  void CentreOnScreen(int width, int height);
  void AwaitGeometry(int width, int height);
  // Preferences: the dialog, the Sound item and F6, fullscreen and F11.
  void ShowPreferences();
  void SwitchSound(bool on);
  void SetFullscreen(bool on);
  void ApplyWindowScale(int scale);
  void ApplyWormMarkings(bool on);
  void OnPadAction(int id, PadAction action);
  // NetPlayCommand.cpp
  bool OnNetTick();
  // The network match's keys: this machine's worm by the green worm's keys; true when taken.
  bool NetKey(int key);
  void ShowWaiting(const std::string& name);
  void HideWaiting();
  // Leaves the network match, if one is on; the window's own timers drive the game again.
  void EndNetGame();
  std::string NetTitle() const;
  // KeyboardFilter.cpp
  bool OnKeyPress(GdkEventKey* event);
  bool OnArenaButtonPress(GdkEventButton* event);

  gtk::GtkPictures& pictures_;
  gtk::SdlSound& sound_;
  gtk::PosixSystem& system_;
  Random& random_;
  gtk::GtkUi ui_;

  Gtk::Box box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::MenuBar menuBar_;
  Gtk::DrawingArea arena_;
  gtk::ArenaScreen screen_;
  gtk::GlibTimers timers_;
  net::RoutedTimers routedTimers_{
      timers_};      // the game's timers: the window's, or a network match's
  WiredGame wired_;  // the game and the parts connected to it
  Game& game_ = wired_.game;
  gtk::GtkRecordsDialogs recordsDialogs_;
  RecordsService records_;         // statistics, highscores and saved games, for the whole run
  int targetX_ = 0, targetY_ = 0;  // where CentreOnScreen last moved the window
  gtk::KeyFileSettings userSettings_{gtk::KeyFileSettings::DefaultPath()};
  Preferences prefs_;
  Gtk::CheckMenuItem* soundItem_ = nullptr;
  bool syncingSoundItem_ = false;
  bool fullscreen_ = false;
  int windowScale_ = 0;                // the scale last set from the preferences (0: none set)
  bool wormMarkings_ = false;          // the worms drawn with their markings
  std::function<void()> padsChanged_;  // the open Preferences dialog's pad list
  gtk::GamePads pads_{[this](int id, PadAction a) { OnPadAction(id, a); },
                      [this] {
                        if (padsChanged_) padsChanged_();
                      }};
  std::unique_ptr<NetPlay> net_;  // the network match in progress, or its lobby
};

}  // namespace gv
