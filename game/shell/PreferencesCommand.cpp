// The Preferences command and what the preferences change in the window: the sound (the Sound
// item and F6), fullscreen (F11) and the window's scale. The keys are read by the keyboard filter.
#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/dialog.h>

#include <map>

#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/PreferencesView.h"
#include "game/resources/Pictures.h"
#include "game/shell/GameWindow.h"
#include "platform/KeyCodes.h"
#include "platform/gtk/DisplayMode.h"
#include "platform/gtk/TopWindow.h"

namespace gv {

namespace {

// --scale on the command line (or the desktop's GDK_SCALE) wins over the preference.
bool ScaleFixedOutside() {
  static const bool fixed = g_getenv("GDK_SCALE") != nullptr;
  return fixed;
}

}  // namespace

void CGameDlg::ApplyPreferences(const Preferences& prefs) {
  prefs_ = prefs;
  sound_.SetVolume(prefs.volume);
  sound_.SetSoundOn(prefs.soundOn);
  if (soundItem_ && soundItem_->get_active() != prefs.soundOn) {
    syncingSoundItem_ = true;
    soundItem_->set_active(prefs.soundOn);
    syncingSoundItem_ = false;
  }
  if (prefs.fullscreen != fullscreen_) SetFullscreen(prefs.fullscreen);
  ApplyWindowScale(prefs.scale);
  ApplyWormMarkings(prefs.wormMarkings);
}

// With the markings on, the four worms' pictures, their gate tiles and the picture screens that
// show worms are drawn by their marked forms, and what is on screen is drawn again in them.
void CGameDlg::ApplyWormMarkings(bool on) {
  if (on == wormMarkings_) return;
  wormMarkings_ = on;
  std::map<int, int> standIns;
  if (on) {
    for (const pic::WormSet* set : pic::kMarkedSets)
      for (int id : *set) standIns[id] = pic::kMarkedOffset + id;
    for (int worm = 1; worm <= 4; ++worm)
      standIns[pic::kGate[worm]] = pic::kMarkedOffset + pic::kGate[worm];
    for (int id : pic::kMarkedScreens) standIns[id] = pic::kMarkedOffset + id;
  }
  pictures_.SetStandIns(std::move(standIns));
  wired_.drawing.SetMarkings(on);
  screen_.PicturesChanged();
}

void CGameDlg::SwitchSound(bool on) {
  Preferences now = prefs_;
  now.soundOn = on;
  SavePreferences(userSettings_, now, prefs_);
  ApplyPreferences(now);
}

void CGameDlg::SetFullscreen(bool on) {
  if (prefs_.fullscreen != on) {
    Preferences now = prefs_;
    now.fullscreen = on;
    SavePreferences(userSettings_, now, prefs_);
    prefs_ = now;
  }
  if (fullscreen_ == on) return;
  fullscreen_ = on;
  gtk::SetPictureScreensFullscreen(on);
  // Fullscreen, the arena takes the whole screen below the menu bar and draws itself centred in it,
  // as it does in a window made larger.
  // Black behind the arena, and behind the menu screen when the arena is hidden; the menu bar's
  // items in light letters on a dark bar, as they read on that black.
  gtk::InstallStyleSheet(R"css(
window.gv-fullscreen { background-color: #000000; }
window.gv-fullscreen menubar { background-color: #202020; box-shadow: none; }
window.gv-fullscreen menubar > menuitem { color: #e8e8e8; }
window.gv-fullscreen menubar > menuitem:hover { color: #ffffff; background-color: #3c3c3c; }
)css",
                         GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  if (on) {
    get_style_context()->add_class("gv-fullscreen");
    fullscreen();
  } else {
    get_style_context()->remove_class("gv-fullscreen");
    unfullscreen();
    // Not while the main menu stands in its place: the window comes back with the next game.
    if (get_visible() && arena_.get_visible()) SizeForArena();
  }
}

void CGameDlg::ApplyWindowScale(int scale) {
  if (ScaleFixedOutside()) return;
  int wanted = scale;
  if (scale == kScaleDesktop) {
    // Nothing was ever set: the desktop's own stays as it is.
    if (windowScale_ == 0) return;
    wanted = 1;
  } else {
    // Held to the screen's work area as --scale is: the largest window (and so every dialog) fits.
    int w = 0, h = 0;
    const int asked = scale == kScaleFit ? 4 : scale;
    wanted = gtk::WorkArea(w, h)
                 ? gtk::FitScale(asked, w, h, gtk::kLargestWindowWidth, gtk::kLargestWindowHeight)
                 : 1;
  }
  if (wanted == windowScale_) return;
  if (!gtk::SetWindowScale(wanted)) return;
  windowScale_ = wanted;
  // Not while the main menu stands in the window's place: the window comes back with the next game.
  if (get_visible() && arena_.get_visible() && !fullscreen_) SizeForArena();
}

std::string CGameDlg::SettingsFileTrouble() {
  std::string why;
  if (userSettings_.Check(&why) != gtk::KeyFileSettings::State::Unreadable) return {};
  return "The settings file " + userSettings_.Path() + " cannot be read (" + why +
         "): changes to the settings are not kept.";
}

std::string CGameDlg::StartFreshSettings() {
  const std::string aside = userSettings_.SetAside();
  if (aside.empty())
    return "The settings file could not be moved aside: changes are still not kept.";
  // The fresh file holds what the player has now.
  SavePreferences(userSettings_, prefs_, Preferences{});
  return "The old settings file is kept as " + aside + "; a fresh one keeps your changes.";
}

void CGameDlg::TellUnreadableSettings() {
  if (settingsTold_) return;
  settingsTold_ = true;
  const std::string trouble = SettingsFileTrouble();
  if (trouble.empty()) return;
  const MsgResult answer =
      ui_.MessageBox(trouble + "\n\nKeep it beside as " + userSettings_.Path() +
                         ".unreadable and start a fresh settings file?",
                     "Settings not read", MsgIcon::Exclamation, MsgButtons::YesNo);
  if (answer == MsgResult::Yes)
    ui_.MessageBox(StartFreshSettings(), "Settings", MsgIcon::None, MsgButtons::Ok);
}

void CGameDlg::ShowPreferences() {
  // The game stands while the dialog is open, its clock too, and goes on where it was: no step
  // (and so no death, no countdown, no board) comes up behind it.
  const std::map<int, int> held = timers_.HoldAll();
  CPreferencesDlg behaviour(userSettings_, prefs_,
                            [this](const Preferences& p) { ApplyPreferences(p); });
  auto pads = [this] {
    std::vector<gtk::PadRow> rows;
    for (const PadInfo& p : pads_.Steering().Pads()) {
      // Two pads of one make are told apart by their place: "Pad", "Pad (2)".
      const auto mark = p.key.rfind('#');
      const std::string name =
          mark == std::string::npos ? p.name : p.name + " (" + p.key.substr(mark + 1) + ")";
      rows.push_back({p.key, name, PadWorm(p.id)});
    }
    return rows;
  };
  gtk::SettingsNotice notice{SettingsFileTrouble(), [this] { return StartFreshSettings(); }};
  gtk::RunPreferencesDlg(behaviour, pads, &padsChanged_, notice);
  timers_.Resume(held);
}

int CGameDlg::PadWorm(int id) const {
  std::array<bool, 5> humans{};
  const int count = game_.settings.mode == kModeDeathmatch || game_.settings.mode == kModeVrakka
                        ? game_.settings.wormCount
                        : 1;
  for (int w = 1; w <= 4; ++w) humans[w] = w <= count && !game_.worms[w].computerSteered;
  return pads_.Steering().WormOf(id, humans, prefs_.padWorms);
}

// A pad acts on the game while the game's window is in front; over a dialog, A and Start answer it
// with its default button (a picture screen takes them as a key).
void CGameDlg::OnPadAction(int id, PadAction action) {
  Gtk::Window* top = gtk::CurrentTopWindow();
  if (top && top != this) {
    if (action.kind != PadAction::Answer && action.kind != PadAction::Pause) return;
    if (auto* dialog = dynamic_cast<Gtk::Dialog*>(top))
      if (dialog->activate_default()) return;
    auto window = top->get_window();
    if (!window) return;
    GdkEventKey event{};
    event.type = GDK_KEY_PRESS;
    event.window = window->gobj();
    event.send_event = TRUE;
    event.time = GDK_CURRENT_TIME;
    event.keyval = GDK_KEY_Return;
    event.hardware_keycode = 36;
    gtk_widget_event(GTK_WIDGET(top->gobj()), reinterpret_cast<GdkEvent*>(&event));
    return;
  }
  if (watch_) return;  // the replay's worms are steered by what was recorded
  // In a network match a pad steers this machine's own worm, whichever pad it is.
  input_.Pad(input_.InNet() ? 0 : PadWorm(id), action);
}

}  // namespace gv
