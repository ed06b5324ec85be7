// The Preferences dialog on GTK: three groups (Controls, Sound, Display) and "Restore defaults";
// every change goes to the behaviour at once.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/PreferencesDlg.h"
#include "game/dialogs/gtk/DialogKit.h"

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

// The dialog's controls, each a member, over the behaviour it is given; every change goes to the
// behaviour at once.
class PreferencesView {
 public:
  // `pads` lists the pads plugged in (asked again whenever one comes or goes; `padsChanged` is how
  // the caller says so, while the dialog is open).
  PreferencesView(CPreferencesDlg& behaviour, std::function<std::vector<PadRow>()> pads,
                  std::function<void()>* padsChanged, SettingsNotice notice);
  ~PreferencesView();
  PreferencesView(const PreferencesView&) = delete;
  PreferencesView& operator=(const PreferencesView&) = delete;

  // Runs the dialog modally over the current top window until it is closed ("Restore defaults"
  // keeps it open).
  void Run();

 private:
  void Build();
  void BuildControls();
  void BuildSoundAndDisplay();
  void Connect();
  // The behaviour's preferences into the controls (without the controls telling it back).
  void ShowAll();
  void ShowKeys();
  // The pads plugged in now, each with the worm it steers and a choice of its own.
  void ShowPads();
  // A key press while the dialog has the keyboard: the key awaited, or F11.
  bool OnKeyPress(GdkEventKey* event);
  void OnScaleChanged();

  CPreferencesDlg& behaviour_;
  std::function<std::vector<PadRow>()> pads_;
  std::function<void()>* padsChanged_;
  SettingsNotice notice_;
  ModalDialog dlg_;

  // Controls: the keys, the pads, the remembered setup, the router.
  std::array<std::array<Gtk::Label*, 4>, 5> keyLabels_{};  // the key buttons' texts
  Gtk::Label word_;                                        // the refusal, or what to do
  int waitingWorm_ = 0;  // the worm whose key is awaited (0: none)
  Dir waitingDirection_ = Dir::Left;
  Gtk::CheckButton remember_{"Remember the last match setup"};
  Gtk::CheckButton askRouter_{"Ask the router to open the port for friends in other homes"};
  std::vector<std::unique_ptr<Gtk::Widget>> padWidgets_;
  bool fillingPads_ = false;
  // Sound and display.
  Gtk::CheckButton soundOn_{"Sound (F6)"};
  Gtk::Scale volume_;
  Gtk::CheckButton fullscreen_{"Fullscreen (F11)"};
  Gtk::ComboBoxText scale_;
  Gtk::CheckButton markings_{"Worm markings"};
  // A settings file that cannot be read: said first, with the way out.
  Gtk::Label trouble_;
  Gtk::Button startFresh_{"Keep it beside, start afresh"};
  // The containers come after what they hold, so they go first.
  Gtk::Grid keys_;
  Gtk::Box padsBox_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Box controls_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box sound_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box display_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box displayRows_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box troubleRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Button* restore_ = nullptr;
  bool syncing_ = false;      // the controls are being set from the behaviour
  sigc::connection keeping_;  // the dialog put back on screen after a new size
};

// Runs the dialog modally over the current top window. `pads` lists the pads plugged in (asked
// again whenever one comes or goes; `padsChanged` is how the caller says so).
void RunPreferencesDlg(CPreferencesDlg& behaviour, const std::function<std::vector<PadRow>()>& pads,
                       std::function<void()>* padsChanged, const SettingsNotice& notice = {});

// The name a physical key shows on the current keyboard layout ("Q" for keycode 24 on QWERTY,
// "A" on AZERTY; "Left", "KP 4").
std::string KeyName(unsigned keycode);

}  // namespace gv::gtk
