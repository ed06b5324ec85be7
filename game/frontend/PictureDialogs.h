// The small picture dialogs that close by a key or a timer: the splash at start-up, the title
// picture that is the pause screen, and the "Fatality" picture at single-player game over.
#pragma once

#include <string>

#include "game/frontend/FixedPictureScreen.h"
#include "platform/Platform.h"

namespace gv {

// Program-wide tick counts of the splash and the fatality picture, alive for the whole run.
// The splash's count is never reset (it is shown once per run); the fatality's goes back to 0
// whenever its timer closes it.
int& SplashTickCount();
int& FatalityTickCount();

// Start-up splash: a caption-less pop-up that closes itself after four seconds. Escape on it ends
// the program before the main window ever shows.
class CSplashDlg : public FixedPictureScreen {
 public:
  explicit CSplashDlg(System& system);

  void OnInit(ScreenHost& host) override;
  void OnTimer(ScreenHost& host, int id) override;
  void OnKey(ScreenHost& host, int key) override;

 private:
  System& system_;
};

// The title picture, shown as the pause screen: it stays until a key is pressed.
class CTitleDlg : public FixedPictureScreen {
 public:
  CTitleDlg();

  void OnInit(ScreenHost& host) override;
  void OnTimer(ScreenHost& host, int id) override;
  void OnKey(ScreenHost& host, int key) override;
};

// The "Fatality" picture: two seconds, or until a key.
class CFatalityDlg : public FixedPictureScreen {
 public:
  CFatalityDlg();

  void OnInit(ScreenHost& host) override;
  void OnTimer(ScreenHost& host, int id) override;
  void OnKey(ScreenHost& host, int key) override;
};

}  // namespace gv
