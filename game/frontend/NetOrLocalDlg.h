// The choice before a head-to-head game: a network game or a game on this computer. A
// caption-less picture screen, 316 x 190.
#pragma once

#include "platform/PictureScreen.h"

namespace gv {

class CNetOrLocalDlg : public PictureScreenBehaviour {
 public:
  static constexpr int kPicture = 251;
  static constexpr int kNetwork = 1;         // `choice` of a network game
  static constexpr int kLocal = 3;           // `choice` of a game on this computer
  static constexpr int kNetworkLastX = 183;  // the left half, up to and with this column

  // The screen shows no message of its own any more; the Ui stays in the signature its callers use.
  explicit CNetOrLocalDlg(Ui& /*ui*/) {}

  int choice = 0;  // 3: a game on this computer; 1: a network game; 0 otherwise

  std::string Caption() const override { return {}; }
  int PictureId() const override { return kPicture; }
  int ClientWidth() const override { return 316; }
  int ClientHeight() const override { return 190; }
  void OnInit(ScreenHost&) override {}
  void OnTimer(ScreenHost&, int) override {}
  // Escape cancels; Enter does nothing.
  void OnKey(ScreenHost& host, int key) override;
  void OnClick(ScreenHost& host, int x, int y, bool right) override;
};

}  // namespace gv
