// The Preferences dialog's rules.
#include "game/dialogs/PreferencesDlg.h"

#include <algorithm>

#include "platform/KeyCodes.h"

namespace gv {

namespace {

constexpr int kF6 = vk::kF1 + 5, kF10 = vk::kF1 + 9, kF11 = vk::kF1 + 10;

}  // namespace

std::string CPreferencesDlg::CaptureKey(int worm, Dir dir, unsigned keycode, int key) {
  if (worm < 1 || worm > 4) return "No such key.";
  const int direction = DirIndex(dir);
  switch (key) {
    case vk::kF2:
      return "F2 starts a new game: choose another key.";
    case vk::kF3:
      return "F3 opens the main menu: choose another key.";
    case vk::kF4:
      return "F4 is the boss key: choose another key.";
    case vk::kSpace:
    case vk::kPause:
      return "Space and Pause pause the game: choose another key.";
    case kF6:
      return "F6 switches the sound: choose another key.";
    case kF11:
      return "F11 switches fullscreen: choose another key.";
    case kF10:
    case vk::kMenu:
      return "Alt and F10 open the menu bar: choose another key.";
    case vk::kEscape:
      return "Escape cannot steer: choose another key.";
    case vk::kNone:
      return "That key cannot steer: choose another key.";
    default:
      break;
  }
  for (int w = 1; w <= 4; ++w)
    for (Dir d : kDirs)
      if (prefs_.keys[w][DirIndex(d)] == keycode && (w != worm || d != dir))
        return std::string("Taken: that key is the ") + kWormColours[w] + " worm's " + DirLabel(d) +
               ".";
  Change([&](Preferences& p) { p.keys[worm][direction] = keycode; });
  return {};
}

void CPreferencesDlg::SetVolume(int percent) {
  Change([&](Preferences& p) { p.volume = std::clamp(percent, 0, 100); });
}

void CPreferencesDlg::SetSoundOn(bool on) {
  Change([&](Preferences& p) { p.soundOn = on; });
}

void CPreferencesDlg::SetFullscreen(bool on) {
  Change([&](Preferences& p) { p.fullscreen = on; });
}

void CPreferencesDlg::SetScale(int scale) {
  Change([&](Preferences& p) { p.scale = std::clamp(scale, kScaleDesktop, kScaleFit); });
}

void CPreferencesDlg::SetRememberSetup(bool on) {
  Change([&](Preferences& p) { p.rememberSetup = on; });
}

void CPreferencesDlg::SetAskRouter(bool on) {
  Change([&](Preferences& p) { p.askRouter = on; });
}

void CPreferencesDlg::SetWormMarkings(bool on) {
  Change([&](Preferences& p) { p.wormMarkings = on; });
}

void CPreferencesDlg::SetPadWorm(const std::string& key, int worm) {
  Change([&](Preferences& p) {
    if (worm >= 1 && worm <= 4)
      p.padWorms[key] = worm;
    else
      p.padWorms.erase(key);
  });
}

void CPreferencesDlg::RestoreDefaults() {
  Change([](Preferences& p) { p = Preferences{}; });
}

void CPreferencesDlg::Change(const std::function<void(Preferences&)>& change) {
  const Preferences before = prefs_;
  change(prefs_);
  if (prefs_ == before) return;
  SavePreferences(settings_, prefs_, before);
  if (apply_) apply_(prefs_);
}

}  // namespace gv
