// Worms that never die and keep the length they were born to grow to: a steady arena of long worms
// for measuring the drawing. Off in every game a player plays.
#pragma once

namespace gv {

struct EverlastingWorms {
  // Segments a worm is born to grow to and keeps: meals add nothing, and it passes through worms
  // and barriers without dying. 0: off.
  int length = 0;

  bool On() const { return length > 0; }
  // Segments a worm is born with still to grow.
  int SpawnGrowth(int usual) const { return On() ? length - 1 : usual; }
};

}  // namespace gv
