// The GTK views of the setup dialogs the main menu opens: single player options, multiplayer setup
// and player entry. Each runs modally over the current top window and hands back what its
// behaviour class (game/dialogs/) decided.
#pragma once

#include <string>

#include "game/dialogs/MultiplayerSetupDlg.h"
#include "game/records/RecordsStore.h"
#include "platform/Platform.h"

namespace gv::gtk {

// CSinglePlayerOptionsDlg: the chosen skill, "none" when cancelled; the first row's colour cycle
// starts at `colourCycle` and is left where it stopped.
std::string RunSinglePlayerOptionsDlg(RecordsStore& records, Ui& ui, int& colourCycle);
// CMultiplayerSetupDlg, opening with the choices of `start`: every member ("none" in `speed` when
// cancelled).
MultiplayerChoice RunMultiplayerSetupDlg(Ui& ui, const MultiplayerChoice& start = {});
// CPlayerEntryDlg for worm `playerNumber`: the name (the default after Escape) and whether the
// computer steers it (true on the way in: Computer is checked at first).
std::string RunPlayerEntryDlg(int playerNumber, const std::string& defaultName,
                              bool& computerSteered);

}  // namespace gv::gtk
