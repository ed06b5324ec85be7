// The GTK views of "Replays..." and "Practice a level...": each runs modally over the current top
// window and hands back what its behaviour (game/dialogs/ReplayDialogs) decided.
#pragma once

#include <optional>

#include "game/dialogs/ReplayDialogs.h"

namespace gv::gtk {

// The kept replays; the one chosen with Watch, or none after Close.
std::optional<replay::Replay> RunReplaysDlg(const replay::ReplayStore& store,
                                            const CReplaysDlg::LevelFinder& findStandard);
// The practice choice: true after OK, the level and skill in `behaviour`.
bool RunPracticeDlg(CPracticeDlg& behaviour);

}  // namespace gv::gtk
