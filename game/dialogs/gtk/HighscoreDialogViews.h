// The GTK views of the dialogs that close a game: name entry, first-place message and the match
// board. Each runs modally (a nested main loop) over the current top window and hands back what its
// behaviour class (game/dialogs/) decided.
#pragma once

#include <array>
#include <string>

#include "game/records/RecordsDialogs.h"
#include "platform/Platform.h"

namespace Gtk {
class Widget;
}

namespace gv::gtk {

// CNameEntryDlg: "You are a worthy challenger"; its `playerName`, never empty.
std::string RunNameEntryDlg(System& system, Sound& sound, Ui& ui);
// CTopMessageDlg: "YOU'RE #1!"; its `topMessage`, never empty.
std::string RunTopMessageDlg(Ui& ui);
// CHighscoreBoardDlg with players 1..4 (absent ones: "" and -99); gone after six seconds, or at
// Enter or Escape. The main window's match board hook calls this. The board stands centred on
// `over` (the arena) when that is on screen, else on the top window.
void RunHighscoreBoardDlg(const std::array<std::string, 4>& names, const std::array<int, 4>& scores,
                          Gtk::Widget* over = nullptr);

// The records' dialogs for the highscore rules, on the real desktop.
class GtkRecordsDialogs final : public RecordsDialogs {
 public:
  explicit GtkRecordsDialogs(Platform platform) : platform_(platform) {}
  std::string RunNameEntry() override;
  std::string RunTopMessage() override;

 private:
  Platform platform_;
};

}  // namespace gv::gtk
