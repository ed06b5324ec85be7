// Splash, title and fatality pictures: what closes them and when.
#include "game/frontend/PictureDialogs.h"

#include "game/resources/Pictures.h"
#include "platform/KeyCodes.h"

namespace gv {

int& SplashTickCount() {
  static int count = 0;
  return count;
}

int& FatalityTickCount() {
  static int count = 0;
  return count;
}

// ---- Splash ----

int CSplashDlg::PictureId() const { return pic::kSplash; }

void CSplashDlg::OnInit(ScreenHost& host) { host.SetTimer(1, 1000); }

void CSplashDlg::OnTimer(ScreenHost& host, int id) {
  if (id != 1) return;
  // The count lives as long as the program, so the splash closes on the run's fourth tick.
  if (++SplashTickCount() >= 4) {
    host.KillTimer(1);
    host.Close(kResultOk);
  }
}

void CSplashDlg::OnKey(ScreenHost&, int key) {
  // Escape leaves the game before anything else starts; Enter and the rest do nothing.
  if (key == vk::kEscape) system_.Exit(1);
}

// ---- Title (pause screen) ----

int CTitleDlg::PictureId() const { return pic::kTitle; }

void CTitleDlg::OnInit(ScreenHost&) {}  // no timer: the pause lasts until a key

void CTitleDlg::OnTimer(ScreenHost&, int) {}

void CTitleDlg::OnKey(ScreenHost& host, int) { host.Close(kResultOk); }

// ---- Fatality ----

int CFatalityDlg::PictureId() const { return pic::kFatality; }

void CFatalityDlg::OnInit(ScreenHost& host) { host.SetTimer(1, 1000); }

void CFatalityDlg::OnTimer(ScreenHost& host, int id) {
  if (id != 1) return;
  if (++FatalityTickCount() >= 2) {
    FatalityTickCount() = 0;
    host.KillTimer(1);
    host.Close(kResultOk);
  }
}

// A key closes at once and leaves the count where it was: after a picture closed early by a key,
// the next one goes after a single second.
void CFatalityDlg::OnKey(ScreenHost& host, int) {
  host.KillTimer(1);
  host.Close(kResultOk);
}

}  // namespace gv
