// The small picture dialogs that close by a key or a timer: the splash at start-up, the title
// picture that is the pause screen, and the "Fatality" picture at single-player game over.
#pragma once

#include <string>

#include "game/frontend/FixedPictureScreen.h"
#include "platform/Platform.h"

namespace gv {

// Start-up splash: a caption-less pop-up that closes itself after four seconds. Escape on it ends
// the program before the main window ever shows.
class CSplashDlg : public FixedPictureScreen {
 public:
  explicit CSplashDlg(System& system);

  void OnInit(ScreenHost& host) override;
  void OnTimer(ScreenHost& host, int id) override;
  void OnKey(ScreenHost& host, int key) override;
  // Seconds shown so far; the splash shows once a run, so its count is never reset.
  int Ticks() const { return ticks_; }

 private:
  System& system_;
  int ticks_ = 0;
};

// The title picture, shown as the pause screen: it stays until a key is pressed.
class CTitleDlg : public FixedPictureScreen {
 public:
  CTitleDlg();

  void OnInit(ScreenHost& host) override;
  void OnTimer(ScreenHost& host, int id) override;
  void OnKey(ScreenHost& host, int key) override;
};

// The "Fatality" picture: two seconds, or until a key. `ticks` is the caller's count of its
// seconds, kept from one showing to the next: it goes back to 0 whenever the timer closes the
// picture, and a key leaves it standing, so the picture after one closed early by a key goes after
// a single second.
class CFatalityDlg : public FixedPictureScreen {
 public:
  explicit CFatalityDlg(int& ticks);

  void OnInit(ScreenHost& host) override;
  void OnTimer(ScreenHost& host, int id) override;
  void OnKey(ScreenHost& host, int key) override;

 private:
  int& ticks_;
};

}  // namespace gv
