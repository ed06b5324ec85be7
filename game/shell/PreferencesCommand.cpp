// The Preferences command and what the preferences change in the window: the sound (the Sound
// item and F6), fullscreen (F11) and the window's scale. The keys are read by the keyboard filter.
#include <glib.h>

#include "game/dialogs/gtk/PreferencesView.h"
#include "game/shell/GameWindow.h"
#include "platform/gtk/DisplayMode.h"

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
  // Fullscreen, the arena takes the whole screen below the menu bar and draws itself centred in it.
  gtk_box_set_child_packing(box_.gobj(), GTK_WIDGET(arena_.gobj()), on, on, 0, GTK_PACK_START);
  if (on) {
    set_resizable(true);
    fullscreen();
  } else {
    unfullscreen();
    set_resizable(false);
    if (arena_.get_visible()) SizeForArena();
  }
}

void CGameDlg::ApplyWindowScale(int scale) {
  if (ScaleFixedOutside()) return;
  int wanted = scale;
  if (scale == kScaleDesktop) {
    // Nothing was ever set: the desktop's own stays as it is.
    if (windowScale_ == 0) return;
    wanted = 1;
  } else if (scale == kScaleFit) {
    int w = 0, h = 0;
    wanted = gtk::WorkArea(w, h)
                 ? gtk::FitScale(4, w, h, gtk::kLargestWindowWidth, gtk::kLargestWindowHeight)
                 : 1;
  }
  if (wanted == windowScale_) return;
  if (!gtk::SetWindowScale(wanted)) return;
  windowScale_ = wanted;
  if (arena_.get_visible() && !fullscreen_) SizeForArena();
}

void CGameDlg::ShowPreferences() {
  CPreferencesDlg behaviour(userSettings_, prefs_,
                            [this](const Preferences& p) { ApplyPreferences(p); });
  gtk::RunPreferencesDlg(behaviour, nullptr, nullptr);
}

}  // namespace gv
