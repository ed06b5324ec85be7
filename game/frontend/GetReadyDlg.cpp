// The get-ready countdown: one step every 1.2 seconds, each number shown and spoken.
#include "game/frontend/GetReadyDlg.h"

#include <cstdio>

#include "game/resources/Pictures.h"
#include "platform/KeyCodes.h"

namespace gv {

namespace {
constexpr Rgb kBlue = kReadableBlue, kRed{255, 0, 0}, kBlack{0, 0, 0};
// All texts go into the green frame of the picture, three large characters wide, so each one
// covers the one before.
constexpr int kTextX = 109, kTextY = 60;
}  // namespace

CGetReadyDlg::CGetReadyDlg(Sound& sound)
    : FixedPictureScreen("GET READY!", pic::kGetReady, 236, 136), sound_(sound) {}

void CGetReadyDlg::OnInit(ScreenHost& host) {
  // A later round is announced first: two more steps.
  if (round > 1) countdown = 7;
  host.SetTimer(kTimerId, kTickMs);
}

void CGetReadyDlg::OnTimer(ScreenHost& host, int id) {
  if (id != kTimerId) return;
  --countdown;
  Screen& canvas = host.Canvas();
  if (countdown > 4) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %i ", round);
    canvas.DrawLargeText(kTextX, kTextY, std::string(buf).substr(0, 3), kBlue, true, kBlack);
  } else if (countdown == 3 || countdown == 4) {
    canvas.DrawLargeText(kTextX, kTextY, " 3 ", kRed, true, kBlack);
  } else if (countdown == 2) {
    canvas.DrawLargeText(kTextX, kTextY, " 2 ", kRed, true, kBlack);
  } else if (countdown == 1) {
    canvas.DrawLargeText(kTextX, kTextY, " 1 ", kRed, true, kBlack);
  }
  // The red three stands for two steps and is spoken on the second, after the round's number.
  switch (countdown) {
    case 6:
      sound_.Play("sound\\mk\\round", false);
      break;
    case 5:
      if (round >= 1 && round <= 4) sound_.Play("sound\\mk\\" + std::to_string(round), false);
      break;
    case 3:
      sound_.Play("sound\\mk\\3", false);
      break;
    case 2:
      sound_.Play("sound\\mk\\2", false);
      break;
    case 1:
      sound_.Play("sound\\mk\\1", false);
      break;
    case 0:
      sound_.Play("sound\\mk\\fight", false);
      Finish(host, kResultOk);
      break;
    default:
      break;
  }
}

void CGetReadyDlg::OnKey(ScreenHost& host, int key) {
  // Enter does nothing: it neither closes nor hurries the count.
  if (key == vk::kEscape) {
    escapePressed = true;
    Finish(host, kResultCancel);
  }
}

}  // namespace gv
