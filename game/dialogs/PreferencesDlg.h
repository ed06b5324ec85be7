// The Preferences dialog's behaviour: every change is kept in the user's settings and applied at
// once; a worm's key is captured by pressing it, and a key that another worm or the game itself
// uses is refused with the reason; "Restore defaults" puts back today's game.
#pragma once

#include <functional>
#include <string>

#include "game/dialogs/Preferences.h"

namespace gv {

class CPreferencesDlg {
 public:
  // `apply` runs after every change with the new preferences.
  CPreferencesDlg(UserSettings& settings, Preferences start,
                  std::function<void(const Preferences&)> apply)
      : settings_(settings), prefs_(std::move(start)), apply_(std::move(apply)) {}

  const Preferences& Prefs() const { return prefs_; }

  // The key pressed for worm's direction while the dialog waited for one (`keycode` its physical
  // key, `key` its virtual-key code). Empty when taken; else the refusal to show, and the key
  // stays.
  std::string CaptureKey(int worm, Dir dir, unsigned keycode, int key);

  void SetVolume(int percent);
  void SetSoundOn(bool on);
  void SetFullscreen(bool on);
  void SetScale(int scale);
  void SetRememberSetup(bool on);
  void SetAskRouter(bool on);
  void SetWormMarkings(bool on);
  // The pad with key `key` (PadInfo::key) steers `worm` (0: the first human worm without a pad).
  void SetPadWorm(const std::string& key, int worm);
  void RestoreDefaults();

 private:
  void Change(const std::function<void(Preferences&)>& change);

  UserSettings& settings_;
  Preferences prefs_;
  std::function<void(const Preferences&)> apply_;
};

}  // namespace gv
