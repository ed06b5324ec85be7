// The demo mouse and the Slimey command: the player reaches into a running demo.
#include "game/present/Pictures.h"
#include "game/sim/Game.h"

namespace gv {

// A left click sends Slimey to the clicked cell; a right click puts a barrier on an open cell of
// the normal grid or takes one away. Outside the demo the clicks are the window's business only.
void Game::OnMouseDown(int x, int y, bool right) {
  if (settings.mode != "demo") return;
  if (!right) {
    Worm& slimey = worms[1];
    slimey.wandering = 1;
    slimey.steerSteps = 0;
    slimey.wanderX = x / kCell * kCell;
    slimey.wanderY = y / kCell * kCell;
    return;
  }
  const int c = x / kCell, r = y / kCell;
  // Only the inner cells: the wall of the normal arena stays as it is.
  if (c < 1 || r < 1) return;
  if (c > 38 || r > 27) return;
  // Always the normal grid, whatever arena the demo plays in. Nobody checks what stands on the
  // cell: a barrier dropped in Slimey's path kills it when its head gets there.
  int& cell = normalGrid[c][r];
  if (cell == 0) {
    const int k = platform.random.Next() % 6 + 1;
    cell = k;
    platform.screen.DrawPicture(pic::kBarrier[k], kCell * c, kCell * r);
  } else {
    cell = 0;
    platform.screen.DrawPicture(pic::kFloor, kCell * c, kCell * r);
  }
}

// Help > Play with "Slimey". The pause is part of the act: the window stands still for 1.5 seconds.
void Game::SlimeyCommand() {
  platform.system.Sleep(1500);
  if (settings.mode == "single" || settings.mode == "demo") {
    StartDemo();
    return;
  }
  platform.ui.MessageBox("Slimey can only play in single player mode.", "GV Bot", MsgIcon::None,
                         MsgButtons::Ok);
}

}  // namespace gv
