// The get-ready countdown before a single-player game and each multiplayer round: an optional
// round announcement in blue, then a red three, two, one, and "fight".
#pragma once

#include <string>

#include "platform/PictureScreen.h"
#include "platform/Platform.h"

namespace gv {

class CGetReadyDlg : public PictureScreenBehaviour {
 public:
  static constexpr int kTickMs = 1200;

  explicit CGetReadyDlg(Sound& sound) : sound_(sound) {}

  int countdown = 4;           // steps left; each tick takes one off before anything else
  int round = 1;               // the round to announce (above 1: shown and spoken first)
  bool escapePressed = false;  // the player pressed Escape: the caller leaves the program

  std::string Caption() const override { return "GET READY!"; }
  int PictureId() const override;
  int ClientWidth() const override { return 236; }
  int ClientHeight() const override { return 136; }
  void OnInit(ScreenHost& host) override;
  void OnTimer(ScreenHost& host, int id) override;
  void OnKey(ScreenHost& host, int key) override;

 private:
  Sound& sound_;
};

}  // namespace gv
