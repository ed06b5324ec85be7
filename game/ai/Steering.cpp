// Computer worm steering: target choice, one-step look-ahead and the greedy turn.
//
// A computer worm heads for the food, for the open exit gate when it is its turn to leave, or for a
// wander cell when it has chased the same target too long. Each step it tries the four directions
// one cell ahead, takes a safe one that brings it nearer, else goes straight, else turns to a
// random safe side. It never reverses.
#include <algorithm>
#include <string>

#include "game/ai/ComputerPlayers.h"

namespace gv {

namespace {

// Steps a worm may chase one target before it picks a wander cell.
constexpr int kStepsBeforeWander = 80;
// Draws of a wander cell before we give up on luck and look for an open cell in order; a normal
// grid with every inner cell a barrier would otherwise keep us drawing for ever.
constexpr int kWanderDraws = 1000;

// The wander cell is always drawn on the normal grid's inner cells, also in the large arena (the
// large arena's worms then wander about its top-left part). False when there is no open cell.
bool PickWanderCell(Game& game, int& col, int& row) {
  for (int i = 0; i < kWanderDraws; ++i) {
    const int c = game.platform.random.Next() % 38 + 1;
    const int r = game.platform.random.Next() % 27 + 1;
    if (game.normalGrid[c][r] <= 0) {
      col = c;
      row = r;
      return true;
    }
  }
  for (int c = 1; c <= 38; ++c)
    for (int r = 1; r <= 27; ++r)
      if (game.normalGrid[c][r] <= 0) {
        col = c;
        row = r;
        return true;
      }
  return false;
}

// The gate lets this worm out when it has eaten its ten meals; "vrakka" has no way out.
bool GateOpenFor(const Game& game, const Worm& worm) {
  return worm.length + worm.growth >= 66 && game.settings.mode != "vrakka" &&
         game.match.gateState >= 1;
}

}  // namespace

void ComputerPlayers::SteerWorm(int w) {
  // Drawn before every step of the demo worm, so the arena redraws never wipe it out for long.
  if (game_.settings.mode == "demo") game_.view().DrawDemoBanner();

  Worm& worm = game_.worms[w];
  int tx, ty;
  if (worm.wandering) {
    tx = worm.wanderX;
    ty = worm.wanderY;
  } else if (worm.length + worm.growth == 66 && game_.settings.mode != "vrakka" &&
             game_.match.gateState >= 1) {
    tx = kCell * game_.match.gateCells[0].col;
    ty = kCell * game_.match.gateCells[0].row;
  } else {
    tx = game_.match.foodX;
    ty = game_.match.foodY;
  }

  const Point head = worm.body[1];
  if (head.x == tx && head.y == ty) {
    worm.wandering = 0;
    worm.steerSteps = 0;
  }

  // Chased too long: wander somewhere else from the next step on (this step keeps its target).
  worm.steerSteps += 1;
  if (worm.steerSteps > kStepsBeforeWander) {
    int c = 0, r = 0;
    if (PickWanderCell(game_, c, r)) {
      worm.wandering = 1;
      worm.wanderX = kCell * c;
      worm.wanderY = kCell * r;
    }
    // Without an open cell the worm keeps its target; it tries again after another 81 steps.
    worm.steerSteps = 0;
  }

  const std::string h = worm.heading;
  const bool okLeft = MoveIsSafe(w, "left");
  const bool okRight = MoveIsSafe(w, "right");
  const bool okUp = MoveIsSafe(w, "up");
  const bool okDown = MoveIsSafe(w, "down");

  // Greedy: the first safe turn towards the target that is not a reversal.
  if (head.x < tx && h != "left" && okRight) {
    worm.heading = "right";
    return;
  }
  if (head.x > tx && h != "right" && okLeft) {
    worm.heading = "left";
    return;
  }
  if (head.y > ty && h != "down" && okUp) {
    worm.heading = "up";
    return;
  }
  if (head.y < ty && h != "up" && okDown) {
    worm.heading = "down";
    return;
  }

  // Nothing brings it nearer: straight on if it can, else a side picked at random. The draw is made
  // only when the way ahead is blocked.
  const bool horizontal = h == "right" || h == "left";
  const bool vertical = h == "up" || h == "down";
  if (!horizontal && !vertical) return;
  const bool okAhead = h == "right" ? okRight : h == "left" ? okLeft : h == "up" ? okUp : okDown;
  if (okAhead) return;
  const int k = game_.platform.random.Next() % 2 + 1;
  if (horizontal) {
    if (k == 1) {
      if (okUp)
        worm.heading = "up";
      else if (okDown)
        worm.heading = "down";
    } else {
      if (okDown)
        worm.heading = "down";
      else if (okUp)
        worm.heading = "up";
    }
  } else {
    if (k == 1) {
      if (okRight)
        worm.heading = "right";
      else if (okLeft)
        worm.heading = "left";
    } else {
      if (okLeft)
        worm.heading = "left";
      else if (okRight)
        worm.heading = "right";
    }
  }
}

// One step of worm w in direction d, simulated on the head alone: after the body shift, segments
// 2..length of the moved worm are the old segments 1..length-1, so those are what the new head may
// hit. Nothing of the game is changed.
bool ComputerPlayers::MoveIsSafe(int w, const std::string& d) const {
  const Worm& worm = game_.worms[w];
  // The test sees the shield as it will be after the step.
  const int shield = worm.shield > 0 ? worm.shield - 1 : worm.shield;
  const bool exposed = shield <= 0;

  int x = worm.body[1].x, y = worm.body[1].y;
  if (d == "left")
    x -= kCell;
  else if (d == "right")
    x += kCell;
  else if (d == "up")
    y -= kCell;
  else if (d == "down")
    y += kCell;

  // Growth stops at the body's capacity; never look past it whatever the length says.
  const int length = std::min(worm.length, kBodySlots - 2);

  if (exposed && length > 1)
    for (int i = 1; i <= length - 1; ++i)
      if (worm.body[i].x == x && worm.body[i].y == y) return false;

  if (game_.settings.arenaSize == "normal") {
    // Cells off the grid (through the open gate) read as open floor.
    if (exposed && game_.GridAt(x / kCell, y / kCell) > 0) return false;
    // The wall kills shielded worms too. With the gate open for this worm the look-ahead is
    // lenient and judges the walls by where the gate lies: the top wall counts unless the gate is
    // in the top or right wall, the left and right walls only while it is in the bottom wall, the
    // bottom wall only while it is in the right wall. The step's own wall check still kills.
    if (GateOpenFor(game_, worm)) {
      const int gx = kCell * game_.match.gateCells[0].col;
      const int gy = kCell * game_.match.gateCells[0].row;
      if (x <= 620 && y <= 1 && gx < 620 && gy > 16) return false;
      if (x <= 14 && y <= 440 && gx > 16 && gy > 440) return false;
      if (x >= 620 && y <= 440 && gx < 620 && gy > 440) return false;
      if (x <= 620 && y >= 440 && gx > 620 && gy < 440) return false;
    } else {
      if (x <= 620 && y <= 1) return false;    // top wall
      if (x <= 14 && y <= 440) return false;   // left wall
      if (x >= 620 && y <= 440) return false;  // right wall
      if (x <= 620 && y >= 440) return false;  // bottom wall
    }
  } else if (game_.settings.arenaSize == "large") {
    // No walls; beyond the field the step wraps the head, the look-ahead does not.
    if (exposed && x >= 0 && x <= 784 && y >= 0 && y <= 544 &&
        game_.largeGrid[x / kCell][y / kCell] > 0)
      return false;
  }

  // Other worms where they stand now; corpses and finished worms are no danger.
  if (game_.settings.wormCount > 1 && worm.length > 1 && exposed)
    for (int k = 1; k <= 4; ++k) {
      const Worm& other = game_.worms[k];
      if (other.number == worm.number || other.lives <= 0) continue;
      const int otherLength = std::min(other.length, kBodySlots - 1);
      for (int j = 1; j <= otherLength; ++j)
        if (other.body[j].x == x && other.body[j].y == y) return false;
    }

  return true;
}

}  // namespace gv
