// Splash, title and fatality pictures: what closes them and when.
#include "game/frontend/PictureDialogs.h"

#include "game/resources/Pictures.h"
#include "platform/KeyCodes.h"

namespace gv {

// ---- Splash ----

CSplashDlg::CSplashDlg(System& system)
    : FixedPictureScreen("", pic::kSplash, 350, 150), system_(system) {}

void CSplashDlg::OnInit(ScreenHost& host) { host.SetTimer(kTimerId, 1000); }

void CSplashDlg::OnTimer(ScreenHost& host, int id) {
  if (id != kTimerId) return;
  if (++ticks_ >= 4) Finish(host, kResultOk);
}

void CSplashDlg::OnKey(ScreenHost&, int key) {
  // Escape leaves the game before anything else starts; Enter and the rest do nothing.
  if (key == vk::kEscape) system_.Exit(1);
}

// ---- Title (pause screen) ----

CTitleDlg::CTitleDlg() : FixedPictureScreen("G O R L I D S   V R A K K A", pic::kTitle, 236, 136) {}

void CTitleDlg::OnInit(ScreenHost&) {}  // no timer: the pause lasts until a key

void CTitleDlg::OnTimer(ScreenHost&, int) {}

void CTitleDlg::OnKey(ScreenHost& host, int) { host.Close(kResultOk); }

// ---- Fatality ----

CFatalityDlg::CFatalityDlg(int& ticks)
    : FixedPictureScreen("Fatality", pic::kFatality, 236, 136), ticks_(ticks) {}

void CFatalityDlg::OnInit(ScreenHost& host) { host.SetTimer(kTimerId, 1000); }

void CFatalityDlg::OnTimer(ScreenHost& host, int id) {
  if (id != kTimerId) return;
  if (++ticks_ >= 2) {
    ticks_ = 0;
    Finish(host, kResultOk);
  }
}

// A key closes at once and leaves the count where it was: after a picture closed early by a key,
// the next one goes after a single second.
void CFatalityDlg::OnKey(ScreenHost& host, int) { Finish(host, kResultOk); }

}  // namespace gv
