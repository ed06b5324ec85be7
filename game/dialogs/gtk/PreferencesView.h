// The Preferences dialog on GTK: three groups (Controls, Sound, Display) and "Restore defaults";
// every change goes to the behaviour at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/dialogs/PreferencesDlg.h"

namespace gv::gtk {

// A plugged pad as the dialog lists it.
struct PadRow {
  std::string key, name;  // what its worm is kept by (PadInfo::key), and its name
  int worm = 0;           // the worm it steers now (0: none)
};

// What the dialog says about a settings file that cannot be read: `trouble` (empty: nothing is
// wrong), and a button that keeps the old file beside and starts a fresh one (`startFresh` gives
// what to say then).
struct SettingsNotice {
  std::string trouble;
  std::function<std::string()> startFresh;
};

// Runs the dialog modally over the current top window. `pads` lists the pads plugged in (asked
// again whenever one comes or goes; `padsChanged` is how the caller says so).
void RunPreferencesDlg(CPreferencesDlg& behaviour, const std::function<std::vector<PadRow>()>& pads,
                       std::function<void()>* padsChanged, const SettingsNotice& notice = {});

// The name a physical key shows on the current keyboard layout ("Q" for keycode 24 on QWERTY,
// "A" on AZERTY; "Left", "KP 4").
std::string KeyName(unsigned keycode);

}  // namespace gv::gtk
