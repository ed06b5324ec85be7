// The About box's hidden game: a click on the program icon drops a piece of cheese into the box,
// the player drags it about with the mouse, and letting go of the button over the icon feeds it
// to the worm. That turns the bonus mode on: the next single-player games start at pass 5, and from
// then on the splash picture grows over the About box whenever it is open.
#pragma once

#include "game/sim/Game.h"
#include "platform/Platform.h"

namespace gv {

class AboutHiddenGame {
 public:
  // A rectangle of client pixels: (x, y) is inside when left <= x < right and top <= y < bottom.
  struct Rect {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
  };
  static constexpr int kCheeseStartX = 300, kCheeseStartY = 120;  // where the cheese drops
  static constexpr int kCheeseSize = 16;
  // The program icon's area, the worm's mouth.
  static constexpr Rect kMouth{15, 32, 60, 70};
  // Per tick of the box's 200 ms timer the splash picture grows by this much.
  static constexpr int kGrowX = 10, kGrowY = 5;
  static constexpr const char* kAppName = "Gorlids Vrakka";

  // The state lives in the game, for the whole run (the saved game keeps it too): the match's
  // `bonusMode` (0 no cheese yet, 1 the cheese lies in the box, 2 it is being dragged, -1 eaten)
  // and the game's `cheeseX`/`cheeseY` (the cheese's top-left while it is out, the growing
  // picture's size once it was eaten).
  explicit AboutHiddenGame(Game& game) : game_(game) {}

  Rect Cheese() const;

  // The icon reports a click: the first one drops the cheese, every later one does nothing.
  void OnIconClick(Screen& canvas);
  void OnLButtonDown(int x, int y);
  void OnMouseMove(Screen& canvas, int x, int y);
  void OnLButtonUp(int x, int y);
  // The box's 200 ms timer.
  void OnTimer(Screen& canvas);

 private:
  Game& game_;
};

}  // namespace gv
