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
#include <optional>
#include <string>

#include "game/dialogs/Preferences.h"
#include "game/dialogs/gtk/HighscoreDialogViews.h"
#include "game/frontend/MainMenuDlg.h"
#include "game/net/LockstepTimers.h"
#include "game/records/RecordsService.h"
#include "game/replay/Recorder.h"
#include "game/replay/ReplayStore.h"
#include "game/shell/FiguresSetup.h"
#include "game/shell/InputPath.h"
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
              kSlimey = 32790, kSound = 32791, kPreferences = 32792, kReplays = 32793,
              kPractice = 32794;
}  // namespace cmd

struct NetPlay;

class CGameDlg final : public Gtk::Window, public GameHooks {
 public:
  CGameDlg(gtk::GtkPictures& pictures, gtk::SdlSound& sound, gtk::PosixSystem& system,
           Random& random);
  ~CGameDlg() override;

  // Runs once the window is on screen: player name, then the main menu; with `replay` (a file from
  // the command line) that replay first.
  void OnInitDialog(const std::string& replay = {});

  // Runs the menu command `id` (the menu items call it; tests may too).
  void OnCommand(int id);

  // The window fits the arena of the current arena size exactly, centred on the screen, and is
  // shown with the keyboard focus.
  void SizeForArena();

  Game& game() { return game_; }
  // What a figures script asked for (off for a player): set once, before the first game.
  void SetFigures(const FiguresSetup& figures);
  // The one road of the keyboard's, the pads' and any other key commands to the game.
  InputPath& Input() { return input_; }
  // The arena's screen (the latency probe watches its copies onto the window).
  gtk::ArenaScreen& Arena() { return screen_; }

  // A network match from its lobby to its end (the menu starts it; tools may too): back from
  // here once the match has begun, or has failed to and the main menu is on its way.
  void RunNetGame(const NetRequest& request);
  // The worm this machine's player steers: its own in a network match, else the first.
  int LocalWorm() const;
  // The steps a key waits in a network match before it steers (0 outside one).
  int NetInputDelay() const;

  // Replays (ReplayCommand.cpp). Every game played here is recorded and kept in the game folder's
  // replays/. Watching plays one in this window, counting for nothing (no records, statistics,
  // highscores or saved game); the main menu follows its end.
  void WatchReplay(replay::Replay replay);
  // A replay file from anyone (the command line, the file manager): false, after saying why, when
  // it cannot be watched.
  bool WatchReplayFile(const std::string& path);
  bool Watching() const { return watch_ != nullptr; }
  // A practice game is on: one level at a chosen skill, counting for nothing.
  bool Practicing() const { return practicing_; }
  replay::ReplayStore& Replays() { return replayStore_; }
  // The text of standard level `name` whose bytes hash to `hash`: the game folder's, or the
  // shipped one's.
  std::optional<std::string> FindStandardLevel(const std::string& name, uint64_t hash) const;
  // Starts practising `level` ("lev3", a custom level) at `skill`.
  void StartPractice(const std::string& level, const std::string& arena, const std::string& skill);

  // The player's preferences, applied at once: sound, keys, fullscreen and the window's scale.
  void ApplyPreferences(const Preferences& prefs);
  const Preferences& Prefs() const { return prefs_; }
  bool Fullscreen() const { return fullscreen_; }
  gtk::GamePads& Pads() { return pads_; }
  // The worm pad `id` steers now (0: none).
  int PadWorm(int id) const;
  // Once a run (at the start): a settings file that cannot be read is told, naming it, and when
  // the player agrees it is kept beside and a fresh one started. Never written over unasked.
  void TellUnreadableSettings();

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
  // The size the player gave the window (resized or maximised), kept in the settings.
  void OnWindowSized();
  void KeepWindowSize();
  // Preferences: the dialog, the Sound item and F6, fullscreen and F11.
  void ShowPreferences();
  void SwitchSound(bool on);
  void SetFullscreen(bool on);
  void ApplyWindowScale(int scale);
  void ApplyWormMarkings(bool on);
  void OnPadAction(int id, PadAction action);
  // What is wrong with the settings file (empty: nothing), and the fresh start in its place.
  std::string SettingsFileTrouble();
  std::string StartFreshSettings();
  // NetPlayCommand.cpp
  bool OnNetTick();
  // F3 and F4 in a network match: leave it, the boss key.
  void NetCommand(int key);
  void ShowWaiting(const std::string& name);
  void HideWaiting();
  // Leaves the network match, if one is on; the window's own timers drive the game again.
  void EndNetGame();
  std::string NetTitle() const;
  // ReplayCommand.cpp
  struct Watch;
  void OnGameRecorded(replay::Replay&& replay);
  bool OnWatchTick();
  void ScheduleWatchTick();
  // A key while watching: 1, 2, 4 the speed, Space or Pause pauses, S (paused) one step, Escape
  // or F3 stops.
  void WatchKey(int key);
  void SetWatchTitle();
  // Ends watching, the game's own doors and timers back; `message` is shown when not empty.
  void EndWatch(std::string message);
  // The same without a word or the main menu (the window closes, the program ends).
  void DropWatch();
  void ShowReplays();
  void ShowPractice();
  // Leaving a practice or a replay: its play clock counts for nothing.
  void ForgetPlayClock();
  bool IsShippedLevelText(const std::string& name, const std::string& text) const;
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
  InputPath input_{game_};
  gtk::GtkRecordsDialogs recordsDialogs_;
  RecordsService records_;         // statistics, highscores and saved games, for the whole run
  int targetX_ = 0, targetY_ = 0;  // where CentreOnScreen last moved the window
  gtk::KeyFileSettings userSettings_{gtk::KeyFileSettings::DefaultPath()};
  Preferences prefs_;
  Gtk::CheckMenuItem* soundItem_ = nullptr;
  bool syncingSoundItem_ = false;
  bool fullscreen_ = false;
  bool settingsTold_ = false;
  bool sizing_ = false;           // SizeForArena at work: the size is the game's, not the player's
  sigc::connection keepingSize_;  // the player's size kept a moment after the last change
  int keptWidth_ = 0, keptHeight_ = 0;  // the size kept (0: the arena's own)
  bool keptMaximized_ = false;
  gint64 sizedUntil_ = 0;      // changes of size before then (monotonic µs) are the game's own
  int windowScale_ = 0;        // the scale last set from the preferences (0: none set)
  bool wormMarkings_ = false;  // the worms drawn with their markings
  std::function<void()> padsChanged_;  // the open Preferences dialog's pad list
  gtk::GamePads pads_{[this](int id, PadAction a) { OnPadAction(id, a); },
                      [this] {
                        if (padsChanged_) padsChanged_();
                      }};
  std::unique_ptr<NetPlay> net_;  // the network match in progress, or its lobby
  FiguresSetup figures_;          // what a figures script asked for; off for a player
  int optionsColourCycle_ = 0;  // Single Player Options' flashing row, from one opening to the next
  int fatalityTicks_ = 0;  // the Fatality picture's seconds, carried from one showing to the next
  replay::ReplayStore replayStore_{""};
  std::unique_ptr<replay::Recorder> recorder_;  // every game played here
  std::unique_ptr<Watch> watch_;                // the replay being watched
  bool practicing_ = false;
  bool leavingReplay_ = false;  // the main menu comes after a replay: no play time to add
  std::optional<replay::HighscoreLink> pendingLink_;  // the game just ended made this highscore
};

}  // namespace gv
