// Computer worm steering: target choice, one-step look-ahead and the greedy turn.
//
// A computer worm heads for the food, for the open exit gate when it is its turn to leave, or for a
// wander cell when it has chased the same target too long. Each step it tries the four directions
// one cell ahead, takes a safe one that brings it nearer, else goes straight, else turns to a
// random safe side. It never reverses.
#include <algorithm>
#include <string>
#include <utility>

#include "game/ai/ComputerPlayers.h"

namespace gv {

namespace {

// Steps a worm may chase one target before it picks a wander cell.
constexpr int kStepsBeforeWander = 80;
// Draws of a wander cell before we give up on luck and look for an open cell in order; a normal
// grid with every inner cell a barrier would otherwise keep us drawing for ever.
constexpr int kWanderDraws = 1000;
// The lines at which the look-ahead sees the normal arena's walls, in head pixels: a head at or
// beyond one is in that wall (the right wall starts at 624 and the bottom wall at 448).
constexpr int kLeftLine = 14, kTopLine = 1, kRightLine = 620, kBottomLine = 440;

// The wander cell is always drawn on the normal grid's inner cells, also in the large arena (the
// large arena's worms then wander about its top-left part). False when there is no open cell.
bool PickWanderCell(Game& game, int& col, int& row) {
  for (int i = 0; i < kWanderDraws; ++i) {
    const int c = game.platform.random.Next() % kLastInnerCol + kFirstInnerCol;
    const int r = game.platform.random.Next() % kLastInnerRow + kFirstInnerRow;
    if (game.normalGrid[c][r] <= 0) {
      col = c;
      row = r;
      return true;
    }
  }
  for (int c = kFirstInnerCol; c <= kLastInnerCol; ++c)
    for (int r = kFirstInnerRow; r <= kLastInnerRow; ++r)
      if (game.normalGrid[c][r] <= 0) {
        col = c;
        row = r;
        return true;
      }
  return false;
}

// The gate lets this worm out when it has eaten its ten meals; "vrakka" has no way out.
bool GateOpenFor(const Game& game, const Worm& worm) {
  return worm.length + worm.growth >= kGateTotal && game.settings.mode != kModeVrakka &&
         game.match.gateState >= 1;
}

}  // namespace

void ComputerPlayers::SteerWorm(int w) {
  // Drawn before every step of the demo worm, so the arena redraws never wipe it out for long.
  if (game_.settings.mode == kModeDemo) game_.view().DrawDemoBanner();

  const Point target = TargetOf(w);
  ForgetReachedTarget(w, target);
  WanderWhenChasedTooLong(w);
  const SafeMoves safe{MoveIsSafe(w, kDirLeft), MoveIsSafe(w, kDirRight), MoveIsSafe(w, kDirUp),
                       MoveIsSafe(w, kDirDown)};
  if (TurnTowards(w, target, safe)) return;
  GoOnOrSidestep(w, safe);
}

// The wander cell while wandering; the gate when the worm may leave; else the food.
Point ComputerPlayers::TargetOf(int w) const {
  const Worm& worm = game_.worms[w];
  if (worm.wandering) return {worm.wanderX, worm.wanderY};
  if (worm.length + worm.growth == kGateTotal && game_.settings.mode != kModeVrakka &&
      game_.match.gateState >= 1)
    return {kCell * game_.match.gateCells[0].col, kCell * game_.match.gateCells[0].row};
  return {game_.match.foodX, game_.match.foodY};
}

void ComputerPlayers::ForgetReachedTarget(int w, Point target) {
  Worm& worm = game_.worms[w];
  if (worm.body[1] == target) {
    worm.wandering = 0;
    worm.steerSteps = 0;
  }
}

// Chased too long: wander somewhere else from the next step on (this step keeps its target).
void ComputerPlayers::WanderWhenChasedTooLong(int w) {
  Worm& worm = game_.worms[w];
  worm.steerSteps += 1;
  if (worm.steerSteps <= kStepsBeforeWander) return;
  int c = 0, r = 0;
  if (PickWanderCell(game_, c, r)) {
    worm.wandering = 1;
    worm.wanderX = kCell * c;
    worm.wanderY = kCell * r;
  }
  // Without an open cell the worm keeps its target; it tries again after another 81 steps.
  worm.steerSteps = 0;
}

// Greedy: the first safe turn towards the target that is not a reversal. False when there is none.
bool ComputerPlayers::TurnTowards(int w, Point target, const SafeMoves& safe) {
  Worm& worm = game_.worms[w];
  const Point head = worm.body[1];
  const std::string h = worm.heading;
  const char* turn = nullptr;
  if (head.x < target.x && h != kDirLeft && safe.right)
    turn = kDirRight;
  else if (head.x > target.x && h != kDirRight && safe.left)
    turn = kDirLeft;
  else if (head.y > target.y && h != kDirDown && safe.up)
    turn = kDirUp;
  else if (head.y < target.y && h != kDirUp && safe.down)
    turn = kDirDown;
  if (!turn) return false;
  worm.heading = turn;
  return true;
}

// Nothing brings it nearer: straight on if it can, else a side picked at random. The draw is made
// only when the way ahead is blocked.
void ComputerPlayers::GoOnOrSidestep(int w, const SafeMoves& safe) {
  Worm& worm = game_.worms[w];
  const std::string h = worm.heading;
  const bool horizontal = h == kDirRight || h == kDirLeft;
  const bool vertical = h == kDirUp || h == kDirDown;
  if (!horizontal && !vertical) return;
  const bool okAhead = h == kDirRight  ? safe.right
                       : h == kDirLeft ? safe.left
                       : h == kDirUp   ? safe.up
                                       : safe.down;
  if (okAhead) return;
  const bool firstSide = game_.platform.random.Next() % 2 + 1 == 1;
  // Across the heading: up before down (or right before left) on the first side, else the other
  // way round; a worm with neither side safe keeps its heading.
  const char* a = horizontal ? kDirUp : kDirRight;
  const char* b = horizontal ? kDirDown : kDirLeft;
  bool okA = horizontal ? safe.up : safe.right;
  bool okB = horizontal ? safe.down : safe.left;
  if (!firstSide) {
    std::swap(a, b);
    std::swap(okA, okB);
  }
  if (okA)
    worm.heading = a;
  else if (okB)
    worm.heading = b;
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
  if (d == kDirLeft)
    x -= kCell;
  else if (d == kDirRight)
    x += kCell;
  else if (d == kDirUp)
    y -= kCell;
  else if (d == kDirDown)
    y += kCell;

  // Growth stops at the body's capacity; never look past it whatever the length says.
  const int length = std::min(worm.length, kBodySlots - 2);

  if (exposed && length > 1)
    for (int i = 1; i <= length - 1; ++i)
      if (worm.body[i].x == x && worm.body[i].y == y) return false;

  if (game_.settings.arenaSize == kArenaNormal) {
    // Cells off the grid (through the open gate) read as open floor.
    if (exposed && game_.GridAt(x / kCell, y / kCell) > 0) return false;
    // The wall kills shielded worms too. With the gate open for this worm the look-ahead is
    // lenient and judges the walls by where the gate lies: the top wall counts unless the gate is
    // in the top or right wall, the left and right walls only while it is in the bottom wall, the
    // bottom wall only while it is in the right wall. The step's own wall check still kills.
    if (GateOpenFor(game_, worm)) {
      const int gx = kCell * game_.match.gateCells[0].col;
      const int gy = kCell * game_.match.gateCells[0].row;
      if (x <= kRightLine && y <= kTopLine && gx < kRightLine && gy > kCell) return false;
      if (x <= kLeftLine && y <= kBottomLine && gx > kCell && gy > kBottomLine) return false;
      if (x >= kRightLine && y <= kBottomLine && gx < kRightLine && gy > kBottomLine) return false;
      if (x <= kRightLine && y >= kBottomLine && gx > kRightLine && gy < kBottomLine) return false;
    } else {
      if (x <= kRightLine && y <= kTopLine) return false;     // top wall
      if (x <= kLeftLine && y <= kBottomLine) return false;   // left wall
      if (x >= kRightLine && y <= kBottomLine) return false;  // right wall
      if (x <= kRightLine && y >= kBottomLine) return false;  // bottom wall
    }
  } else if (game_.settings.arenaSize == kArenaLarge) {
    // No walls; beyond the field the step wraps the head, the look-ahead does not.
    if (exposed && x >= 0 && x <= kLargeLastX && y >= 0 && y <= kLargeLastY &&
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
