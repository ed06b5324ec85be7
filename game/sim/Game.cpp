// The game object: construction, random draws and the grid look-ups every operation shares.
#include "game/sim/Game.h"

#include "game/resources/Pictures.h"

namespace gv {

Game::Game(Platform p, GameHooks& h)
    : doors_(h, p.ui),
      platform{p.screen, p.sound, doors_, p.timers, p.system, p.random},
      hooks(doors_) {
  worms[0].sprites = pic::kGreenSet;
  worms[1].sprites = pic::kGreenSet;
  worms[2].sprites = pic::kOrangeSet;
  worms[3].sprites = pic::kBlueSet;
  worms[4].sprites = pic::kRedSet;
  for (int i = 1; i <= 4; ++i) {
    worms[i].number = i;
    worms[i].name = settings.wormNames[i];
  }
}

void Game::Connect(ArenaView& view, GameCues& cues, Autopilot& autopilot) {
  view_ = &view;
  cues_ = &cues;
  autopilot_ = &autopilot;
}

int Game::RandomRange(int a, int b) { return platform.random.Next() % (b - a + 1) + a; }

int Game::GridAt(int c, int r) const {
  if (IsLarge()) {
    if (c < 0 || c >= kLargeCols || r < 0 || r >= kLargeRows) return 0;
    return largeGrid[c][r];
  }
  if (c < 0 || c >= kNormalCols || r < 0 || r >= kNormalRows) return 0;
  return normalGrid[c][r];
}

int Game::CellOf(int x, int y) const {
  // Integer division truncates toward zero, as the cell raster does for positions on the board;
  // anything off the board reads as floor.
  if (x < 0 || y < 0) return 0;
  return GridAt(x / kCell, y / kCell);
}

}  // namespace gv
