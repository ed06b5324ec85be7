// The GTK views of the Help dialog and the About box. Each runs modally (a nested main loop) over
// the current top window; the rules live in CHelpDlg and CAboutDlg (game/dialogs/).
#pragma once

#include "game/sim/Game.h"
#include "platform/Platform.h"
#include "platform/SystemInfo.h"

namespace gv::gtk {

// "ReadMe.txt" in a read-only field; OK, Enter or Escape closes it. Without the file: the
// "CRITICAL ERROR" box and the end of the program (code 1), before any window shows.
void RunHelpDlg(Ui& ui, System& system);

// The About box with its hidden game, which plays on `game`'s state.
void RunAboutDlg(Game& game, SystemInfo& info);

}  // namespace gv::gtk
