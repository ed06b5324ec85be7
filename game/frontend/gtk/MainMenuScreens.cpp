// The main menu and its dialogs on the desktop.
#include "game/frontend/gtk/MainMenuScreens.h"

#include <optional>
#include <string>
#include <utility>

#include "game/dialogs/gtk/MapTrace.h"
#include "game/dialogs/gtk/NetDialogViews.h"
#include "game/dialogs/gtk/SetupDialogViews.h"
#include "game/frontend/NetOrLocalDlg.h"
#include "game/net/NetSettings.h"
#include "platform/gtk/KeyFileSettings.h"
#include "platform/gtk/PictureScreenHost.h"
#include "platform/gtk/TopWindow.h"

namespace gv::gtk {

namespace {

// The menu screen on the desktop, with the click's arrival noted for the figures script. Its window
// keeps what was drawn on it, so a tick draws the statistics only when one of them differs from
// what the window shows: the same opaque texts drawn again change no pixel, and would cost a
// repaint of the menu three times a second, under every dialog it opens too.
class TracedMainMenu final : public CMainMenuDlg {
 public:
  using CMainMenuDlg::CMainMenuDlg;
  void OnClick(ScreenHost& host, int x, int y, bool right) override {
    MenuTrace("menu-click");
    CMainMenuDlg::OnClick(host, x, y, right);
  }
  void OnTimer(ScreenHost& host, int id) override {
    if (id == kTimerId) {
      Statistics now{singleGames, multiGames, playTimeText};
      if (shown_ && *shown_ == now) return;
      shown_ = std::move(now);
    }
    CMainMenuDlg::OnTimer(host, id);
  }

 private:
  struct Statistics {
    int singleGames, multiGames;
    std::string playTime;
    bool operator==(const Statistics&) const = default;
  };
  std::optional<Statistics> shown_;  // as last drawn
};

}  // namespace

std::string GtkMainMenuDialogs::RunSinglePlayerOptions() {
  return RunSinglePlayerOptionsDlg(records_, ui_, colourCycle_);
}

int GtkMainMenuDialogs::RunNetOrLocal() {
  CNetOrLocalDlg screen(ui_);
  PictureScreenHost host(pictures_, screen, CurrentTopWindow());
  TraceMapping(host.Window());
  host.Run();
  return screen.choice;
}

MultiplayerChoice GtkMainMenuDialogs::RunMultiplayerSetup() {
  const MultiplayerChoice choice = RunMultiplayerSetupDlg(ui_, memory_.SetupStart());
  memory_.SetupChosen(choice);
  return choice;
}

int GtkMainMenuDialogs::RunNetGameSetup() { return RunNetGameSetupDlg(); }

bool GtkMainMenuDialogs::RunClientSetup(std::string& name, std::string& host, int& port) {
  KeyFileSettings settings(KeyFileSettings::DefaultPath());
  return RunClientSetupDlg(ui_, net::NetPort(settings), &settings, "", name, host, port);
}

MainMenuDialogs::PlayerEntry GtkMainMenuDialogs::RunPlayerEntry(int playerNumber,
                                                                const std::string& playerName) {
  PlayerEntry entry;
  const std::string start = memory_.PlayerStart(playerNumber, playerName, entry.computerSteered);
  entry.playerName = RunPlayerEntryDlg(playerNumber, start, entry.computerSteered);
  memory_.PlayerChosen(playerNumber, entry.playerName, entry.computerSteered);
  return entry;
}

GameSettings RunMainMenuScreen(GtkPictures& pictures, Game& game, SoundCues& cues,
                               RecordsService& records, Gtk::Window* parent, int& colourCycle,
                               UserSettings* memory, NetRequest* net,
                               std::function<void()> preferences) {
  GtkMainMenuDialogs dialogs(pictures, records.store(), game.platform.ui, colourCycle, memory,
                             std::move(preferences));
  TracedMainMenu menu(game, cues, records, dialogs);
  PictureScreenHost host(pictures, menu, parent);
  host.OnMapped([] { MenuTrace("menu-mapped"); });
  host.Run();
  if (net) *net = menu.netRequest;
  return menu.settingsCopy;
}

}  // namespace gv::gtk
