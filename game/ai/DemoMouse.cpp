// The demo mouse and the Slimey command: the player reaches into a running demo.
#include "game/ai/ComputerPlayers.h"
#include "game/resources/Pictures.h"

namespace gv {

// A left click sends Slimey to the clicked cell; a right click puts a barrier on an open cell of
// the normal grid or takes one away. Outside the demo the clicks are the window's business only.
void ComputerPlayers::OnMouseDown(int x, int y, bool right) {
  if (game_.settings.mode != kModeDemo) return;
  if (!right) {
    Worm& slimey = game_.worms[1];
    slimey.wandering = 1;
    slimey.steerSteps = 0;
    slimey.wanderX = x / kCell * kCell;
    slimey.wanderY = y / kCell * kCell;
    return;
  }
  const int c = x / kCell, r = y / kCell;
  // Only the inner cells: the wall of the normal arena stays as it is.
  if (c < kFirstInnerCol || r < kFirstInnerRow) return;
  if (c > kLastInnerCol || r > kLastInnerRow) return;
  // Always the normal grid, whatever arena the demo plays in. Nobody checks what stands on the
  // cell: a barrier dropped in Slimey's path kills it when its head gets there.
  int& cell = game_.normalGrid[c][r];
  if (cell == 0) {
    const int k = game_.platform.random.Next() % 6 + 1;
    cell = k;
    game_.platform.screen.DrawPicture(pic::kBarrier[k], kCell * c, kCell * r);
  } else {
    cell = 0;
    game_.platform.screen.DrawPicture(pic::kFloor, kCell * c, kCell * r);
  }
}

// Help > Play with "Slimey". The pause is part of the act: the window stands still for 1.5 seconds.
void ComputerPlayers::SlimeyCommand() {
  game_.platform.system.Sleep(1500);
  if (game_.settings.mode == kModeSingle || game_.settings.mode == kModeDemo) {
    StartDemo();
    return;
  }
  game_.platform.ui.MessageBox("Slimey can only play in single player mode.", "GV Bot",
                               MsgIcon::None, MsgButtons::Ok);
}

}  // namespace gv
