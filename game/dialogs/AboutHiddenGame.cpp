// The cheese in the About box: dropped by the icon, dragged by the mouse, eaten by the icon.
#include "game/dialogs/AboutHiddenGame.h"

#include "game/resources/Pictures.h"

namespace gv {

namespace {
constexpr int kCheesePicture = pic::kHiddenGameA;  // the yellow cheese
constexpr int kTrailPicture = pic::kHiddenGameB;   // a black square of the cheese's size
}  // namespace

AboutHiddenGame::Rect AboutHiddenGame::Cheese() const {
  return {game_.cheeseX, game_.cheeseY, game_.cheeseX + kCheeseSize, game_.cheeseY + kCheeseSize};
}

void AboutHiddenGame::OnIconClick(Screen& canvas) {
  int& bonusMode = game_.match.bonusMode;
  if (bonusMode != 0) return;
  bonusMode = 1;
  game_.cheeseX = kCheeseStartX;
  game_.cheeseY = kCheeseStartY;
  // The laugh first, to its end; then the cheese is there.
  game_.cues().PlayCue("sound\\mk\\animality", true);
  canvas.DrawPicture(kCheesePicture, game_.cheeseX, game_.cheeseY);
}

void AboutHiddenGame::OnLButtonDown(int x, int y) {
  if (game_.match.bonusMode == 1 && Cheese().Contains(x, y)) game_.match.bonusMode = 2;
}

void AboutHiddenGame::OnMouseMove(Screen& canvas, int x, int y) {
  const int bonusMode = game_.match.bonusMode;
  if (bonusMode == 2) {
    // The cheese leaves a trail of black squares behind it; its top-left follows the pointer.
    canvas.DrawPicture(kTrailPicture, game_.cheeseX, game_.cheeseY);
    game_.cheeseX = x;
    game_.cheeseY = y;
    canvas.DrawPicture(kCheesePicture, game_.cheeseX, game_.cheeseY);
  } else if (bonusMode == 1) {
    canvas.DrawPicture(kCheesePicture, game_.cheeseX, game_.cheeseY);
  }
}

void AboutHiddenGame::OnLButtonUp(int x, int y) {
  int& bonusMode = game_.match.bonusMode;
  if (bonusMode == 2) bonusMode = 1;  // dropped where it is
  if (bonusMode <= 0) return;
  // Let go over the mouth, dragged or not: the worm eats the cheese.
  if (!kMouth.Contains(x, y)) return;
  game_.cues().PlayCue("sound\\worms\\eat1", true);
  game_.platform.ui.MessageBox("YUM", kAppName, MsgIcon::None, MsgButtons::Ok);
  bonusMode = -1;
  game_.match.pass = 5;
  game_.cheeseX = 0;
  game_.cheeseY = 0;
}

void AboutHiddenGame::OnTimer(Screen& canvas) {
  if (game_.match.bonusMode >= 0) return;
  // The splash picture (350 x 150) is stretched over a rectangle that grows from the top-left
  // corner for as long as the box is open, and goes on from the size it reached at the next
  // opening; the window clips it.
  game_.cheeseX += kGrowX;
  game_.cheeseY += kGrowY;
  canvas.DrawPictureStretched(pic::kSplash, 0, 0, game_.cheeseX, game_.cheeseY);
}

}  // namespace gv
