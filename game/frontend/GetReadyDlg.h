// The get-ready countdown before a single-player game and each multiplayer round: an optional
// round announcement in blue, then a red three, two, one, and "fight".
#pragma once

#include <string>

#include "game/frontend/FixedPictureScreen.h"
#include "platform/Platform.h"

namespace gv {

class CGetReadyDlg : public FixedPictureScreen {
 public:
  static constexpr int kTickMs = 1200;

  explicit CGetReadyDlg(Sound& sound);

  int countdown = 4;           // steps left; each tick takes one off before anything else
  int round = 1;               // the round to announce (above 1: shown and spoken first)
  bool escapePressed = false;  // the player pressed Escape: the caller leaves the program

  void OnInit(ScreenHost& host) override;
  void OnTimer(ScreenHost& host, int id) override;
  void OnKey(ScreenHost& host, int key) override;

 private:
  Sound& sound_;
};

}  // namespace gv
