// One game step: food and insect, every worm's move, eating, growth, the exit gate and collisions.
#include "game/sim/Game.h"

namespace gv {

namespace {

// Pixel offsets of the insects' eight directions; they turn clockwise with increasing numbers.
constexpr int kDirX[9] = {0, 0, -1, -1, -1, 0, 1, 1, 1};
constexpr int kDirY[9] = {0, 1, 1, 0, -1, -1, -1, 0, 1};

}  // namespace

void Game::GameStep() {
  // In single player no new food comes while the gate is open; "vrakka" has no food at all.
  if (match.foodState == kFoodPlaceNew &&
      ((settings.mode != kModeVrakka && settings.wormCount > 1) ||
       (settings.wormCount == 1 && match.gateState < 1)))
    PlaceFood();
  if (match.foodState == kFoodInsect) InsectStep();
  if (settings.mode != kModeVrakka) {
    // Where an insect walks, the gate's turn moves on with its redraw.
    if (match.foodState == kFoodInsect && match.gateState >= 1) AdvanceGate();
    view().DrawFood();
  }

  // Anything below may run a dialog or restart the level, so every field is read afresh.
  for (int w = 1; w <= settings.wormCount; ++w) {
    if (worms[w].lives > 0) {
      if (worms[w].computerSteered) autopilot().SteerWorm(w);
      MoveWorm(w);

      Worm& worm = worms[w];
      if (worm.shield >= 1) {
        --worm.shield;
        view().DrawShieldedWorm(w);
      } else if (worm.shield == kShieldMend) {
        // The shield has long gone: mend the barriers a shielded worm crawled over.
        RedrawArena(false);
        --worm.shield;
      } else if (worm.shield > kShieldMend) {
        --worm.shield;
      }
      if (worm.shield < 1) view().DrawWorm(w);

      if (settings.mode != kModeVrakka) EatAndGate(w);
      if (worms[w].growth > 0) GrowOne(w);
      // A worm that has just finished the level has left the board and keeps its place.
      if (!(settings.wormCount > 1 && worms[w].lives < 0)) CheckCollisions(w);

      if (settings.mode == kModeVrakka) {
        // Vrakka worms grow by themselves every kVrakkaGrowthSteps steps.
        if (++worms[w].vrakkaTicks >= kVrakkaGrowthSteps) {
          cues().PlayCue("sound\\worms\\eat1", false);
          worms[w].vrakkaTicks = 0;
          // Everlasting worms keep the length they were born to grow to.
          if (!everlasting.On()) worms[w].growth += kMealGrowth;
        }
      }
      if (worms[w].lives >= 0) view().DrawLives(w);
    }
    view().DrawScore(w);
  }

  if (match.gateState > 0) GateTick();

  // A resumed game starts paused.
  if (settings.mode == kModeSaved) {
    settings.mode = kModeSingle;
    Pause();
  }
}

void Game::MoveWorm(int w) {
  Worm& worm = worms[w];
  // However the length came about (a restored game, say), the shift stays inside the body.
  if (worm.length > kMaxSegments) worm.length = kMaxSegments;
  // Everybody moves up one place, from the tail forward; body[length+1] becomes the old tail.
  for (int i = worm.length; i >= 1; --i) {
    worm.body[i + 1] = worm.body[i];
    worm.segmentDir[i + 1] = worm.segmentDir[i];
  }
  Point& head = worm.body[1];
  if (worm.heading == kDirLeft)
    head.x -= kCell;
  else if (worm.heading == kDirRight)
    head.x += kCell;
  else if (worm.heading == kDirUp)
    head.y -= kCell;
  else if (worm.heading == kDirDown)
    head.y += kCell;
  worm.segmentDir[1] = worm.heading;
  const Point tail = worm.body[worm.length + 1];
  view().EraseCell(tail.x, tail.y);
}

void Game::EatAndGate(int w) {
  Worm& worm = worms[w];
  const Point head = worm.body[1];

  if (match.gateState >= 1 && worm.length + worm.growth == kGateTotal) {
    const int cells = IsLarge() ? 4 : 2;
    for (int i = 0; i < cells; ++i) {
      const Cell& g = match.gateCells[i];
      if (head.x == g.col * kCell && head.y == g.row * kCell) {
        // Into the gate: the last six segments carry the worm out of the level.
        worm.growth += kMealGrowth;
        break;
      }
    }
  }

  if (head.x == match.foodX && head.y == match.foodY) {
    // The computer worms go looking for the next meal.
    for (int o = 1; o <= settings.wormCount; ++o) {
      if (worms[o].computerSteered) {
        worms[o].steerSteps = 0;
        worms[o].wandering = 0;
      }
    }
    cues().PlayEatCue();
    if (worm.length + worm.growth < kGateTotal && settings.mode != kModeVrakka) {
      worm.score += match.foodState != kFoodOnBoard ? match.insect.kind : 1;
      worm.growth += kMealGrowth;
    }
    match.foodState = kFoodPlaceNew;
    view().EraseCell(match.foodX, match.foodY);
  }
}

void Game::GrowOne(int w) {
  AddSegment(w);
  if (worms[w].length + worms[w].growth == kGateTotal && settings.mode != kModeVrakka &&
      match.gateState < 1)
    OpenGate();
  if (worms[w].length + worms[w].growth >= kFinishTotal && settings.mode != kModeVrakka)
    LeaveThroughGate(w);
}

void Game::AddSegment(int w) {
  Worm& worm = worms[w];
  // The body holds kMaxSegments in play; growth beyond that is used up without lengthening, so
  // body[length+1] always stays inside the arrays.
  if (worm.length < kMaxSegments) ++worm.length;
  --worm.growth;
}

void Game::OpenGate() {
  if (!IsLarge())
    PlaceGateInWall();
  else
    PlaceGateBlock();
  match.gateState = 2;
  RedrawArena(false);
  match.foodX = match.foodY = kFoodGone;
}

void Game::PlaceGateInWall() {
  // A two-cell hole in one of the four walls, never in a corner.
  if (RandomRange(1, 2) == 1) {
    const int col = RandomRange(0, 1) == 0 ? kWallLeftCol : kWallRightCol;
    const int r = RandomRange(kFirstInnerRow, kLastInnerRow - 1);
    match.gateCells[0] = {col, r};
    match.gateCells[1] = {col, r + 1};
  } else {
    const int row = RandomRange(0, 1) == 0 ? kWallTopRow : kWallBottomRow;
    const int c = RandomRange(kFirstInnerCol, kLastInnerCol - 2);
    match.gateCells[0] = {c, row};
    match.gateCells[1] = {c + 1, row};
  }
}

void Game::PlaceGateBlock() {
  // A 2 x 2 block anywhere, as long as a worm can reach one of its cells.
  bool anyOpen = false;
  for (int c = 0; c < kLargeCols - 1 && !anyOpen; ++c)
    for (int r = 0; r < kLargeRows - 3 && !anyOpen; ++r)
      anyOpen = GridAt(c, r) < 1 || GridAt(c + 1, r) < 1 || GridAt(c, r + 1) < 1 ||
                GridAt(c + 1, r + 1) < 1;
  for (;;) {
    const int c = RandomRange(0, kLargeLastCol - 1);
    const int r = RandomRange(0, kLargeLastRow - 1);
    match.gateCells = {Cell{c, r}, Cell{c + 1, r}, Cell{c, r + 1}, Cell{c + 1, r + 1}};
    bool open = false;
    for (const Cell& g : match.gateCells) open = open || GridAt(g.col, g.row) < 1;
    // A level without any floor would never give a free block; take the first one then.
    if (open || !anyOpen) break;
  }
}

void Game::LeaveThroughGate(int w) {
  // Through the gate: the worm leaves the board segment by segment.
  for (int i = 1; i <= worms[w].length; ++i) {
    view().EraseCell(worms[w].body[i].x, worms[w].body[i].y);
    GateTick();
  }
  if (settings.wormCount != 1) {
    ++match.finishCount;
    worms[w].lives = -match.finishCount;
    RoundEndCheck();
  } else {
    StopGameTimers();
    cues().PlayLevelCompleteCue();
    StartLevel();
    StartGameTimers();
  }
}

// "Dies" in the checks below: a worm already out of the round is never killed a second time in
// one check, which would push its lives below zero, where they mean a finishing place.
void Game::Dies(int w) {
  if (worms[w].lives >= 1 && !everlasting.On()) KillWorm(w);
}

void Game::CheckCollisions(int w) {
  // Everlasting worms pass through one another (and, in Dies, the barriers).
  if (!everlasting.On()) {
    HitsItself(w);
    HitsOtherWorms(w);
  }
  if (!IsLarge())
    HitsBarrierOrWall(w);
  else
    HitsBarrierOrWraps(w);
}

void Game::HitsItself(int w) {
  if (worms[w].shield > 0 || worms[w].length <= 1) return;
  for (int i = 2; i <= worms[w].length; ++i) {
    if (worms[w].body[1] == worms[w].body[i]) {
      if (settings.wormCount > 1) worms[w].score -= 1;
      Dies(w);
      return;
    }
  }
}

void Game::HitsOtherWorms(int w) {
  if (settings.wormCount <= 1 || worms[w].length <= 1) return;
  auto out = [&] { return worms[w].lives < 1; };
  for (int o = 1; o <= 4 && !out(); ++o) {
    if (o == w) continue;
    for (int j = 1; j <= worms[o].length && !out(); ++j) {
      if (!(worms[w].body[1] == worms[o].body[j]) || worms[w].shield > 0) continue;
      if (worms[o].lives < 1) {
        // A corpse: the segment is eaten away, nobody dies.
        worms[o].body[j] = {kOffBoard, kOffBoard};
      } else if (j == 1) {
        // Head on: both die. While w's death is handled o already counts as having lost its
        // life, so the round-end check sees them go together.
        ++match.praiseDue;
        worms[o].lives -= 1;
        Dies(w);
        worms[o].lives += 1;
        KillWorm(o);
      } else {
        // Into o's body: o scores, and the cue waits for the clock (flawless with all lives).
        ++worms[o].score;
        if (worms[o].lives >= settings.lives)
          ++match.flawlessDue;
        else
          ++match.praiseDue;
        Dies(w);
      }
    }
  }
}

void Game::HitsBarrierOrWall(int w) {
  const Point head = worms[w].body[1];
  if (CellOf(head.x, head.y) >= 1 && worms[w].shield <= 0) Dies(w);
  // The wall kills whatever the shield; the gate's hole only lets a worm of total 66 through.
  const Point now = worms[w].body[1];
  const int c = now.x / kCell, r = now.y / kCell;
  if ((r == kWallTopRow && c <= kLastInnerCol) || (c == kWallLeftCol && r <= kLastInnerRow) ||
      (c >= kWallRightCol && r <= kLastInnerRow) || (c <= kLastInnerCol && r >= kWallBottomRow))
    Dies(w);
}

void Game::HitsBarrierOrWraps(int w) {
  const Point head = worms[w].body[1];
  if (head.x >= 0 && head.x <= kLargeLastX && head.y >= 0 && head.y <= kLargeLastY &&
      CellOf(head.x, head.y) >= 1 && worms[w].shield <= 0)
    Dies(w);
  // No wall in the large arena: the worm comes back in on the other side.
  Point& h = worms[w].body[1];
  if (h.x < 0) h.x = kLargeLastX;
  if (h.y < 0) h.y = kLargeLastY;
  if (h.x > kLargeLastX) h.x = 0;
  if (h.y > kLargeLastY) h.y = 0;
}

void Game::KillWorm(int w) {
  cues().PlayDeathCue();
  worms[w].lives -= 1;
  // In single player a death closes the exit gate; it opens again at the next total of 66.
  if (settings.wormCount == 1) match.gateState = 0;
  if (worms[w].lives < 1) {
    // Out of the round: the body stays on the board as a corpse.
    RoundEndCheck();
    return;
  }
  for (int i = 1; i <= worms[w].length; ++i) {
    const Point p = worms[w].body[i];
    view().PaintCell(p.x / kCell, p.y / kCell);
  }
  worms[w].Respawn(settings.arenaSize, everlasting.SpawnGrowth(kSpawnGrowth));
}

void Game::PlaceFood() {
  const bool large = IsLarge();
  const int c0 = large ? 0 : kFirstInnerCol, c1 = large ? kLargeLastCol : kLastInnerCol;
  const int r0 = large ? 0 : kFirstInnerRow, r1 = large ? kLargeLastRow : kLastInnerRow;
  bool anyOpen = false;
  for (int c = c0; c <= c1 && !anyOpen; ++c)
    for (int r = r0; r <= r1 && !anyOpen; ++r) anyOpen = GridAt(c, r) < 1;

  int c = 0, r = 0;
  do {
    c = RandomRange(c0, c1);
    r = RandomRange(r0, r1);
    // Worm bodies are not avoided, only barriers; a level without floor takes the first cell.
  } while (GridAt(c, r) >= 1 && anyOpen);
  match.foodX = c * kCell;
  match.foodY = r * kCell;

  // Insects come more often with every pass: 19 % in the first, always from the sixth on.
  if (RandomRange(1, 100) >= 20 * match.pass) {
    match.foodState = kFoodOnBoard;
    return;
  }
  Insect& in = match.insect;
  in.facing = RandomRange(1, 8);
  in.frame = 1;
  in.wait = 0;
  in.moveDir = kInsectIdle;
  in.lastX = match.foodX;
  in.lastY = match.foodY;
  in.kind = RandomRange(kLadybug, kFly);
  in.moveChance = kInsectKinds[in.kind].moveChance;
  in.pace = kInsectKinds[in.kind].pace;
  match.foodState = kFoodInsect;
}

void Game::InsectStep() {
  Insect& in = match.insect;
  const int n = RandomRange(1, 100);
  if (in.kind == kFly && RandomRange(1, 3) == 1) in.frame = !in.frame;  // the fly's wings buzz
  if (in.moveDir == kInsectArrived) in.moveDir = kInsectIdle;

  if (in.moveDir == kInsectIdle && n < in.moveChance) {
    const bool large = IsLarge();
    const int c1 = large ? kLargeLastCol - 1 : kLastInnerCol;
    const int r1 = large ? kLargeLastRow : kLastInnerRow;
    for (int tries = 0; tries < 30; ++tries) {
      const int d = RandomRange(1, 8);
      const int c = match.foodX / kCell + kDirX[d];
      const int r = match.foodY / kCell + kDirY[d];
      if (c >= 1 && c <= c1 && r >= 1 && r <= r1 && GridAt(c, r) < 1) {
        in.moveDir = d;
        in.targetX = c * kCell;
        in.targetY = r * kCell;
        in.turnRight = RandomRange(0, 1) == 1;
        in.wait = RandomRange(1, in.pace * 10);
        return;
      }
    }
    in.moveDir = kInsectIdle;
  }

  if (--in.wait > 0) return;
  in.wait = RandomRange(1, in.pace * 10);
  if (in.moveDir >= 1 && in.facing == in.moveDir) {
    // Facing its way: a 4-pixel step, four of them to the next cell.
    in.frame = !in.frame;
    match.foodX += 4 * kDirX[in.moveDir];
    match.foodY += 4 * kDirY[in.moveDir];
    if (match.foodX == in.targetX && match.foodY == in.targetY) {
      in.moveDir = kInsectArrived;
      in.lastX = in.targetX;
      in.lastY = in.targetY;
    }
  } else {
    // Turn one eighth; an idle insect keeps turning on the spot.
    in.facing += in.turnRight ? 1 : -1;
    if (in.facing > 8) in.facing = 1;
    if (in.facing < 1) in.facing = 8;
  }
}

void Game::GateTick() {
  AdvanceGate();
  view().DrawGate();
}

void Game::AdvanceGate() {
  // While open the gate counts 40..2 and passes its colour on at each turn.
  if (--match.gateState == 1) {
    const int count = settings.wormCount > 0 ? settings.wormCount : 1;
    match.gateTurn = match.gateTurn % count + 1;
    match.gateState = 40;
  }
}

void Game::RedrawArena(bool full) {
  // The tick comes first; the redraw puts the gate back last, in its new colour.
  if (match.gateState >= 1) AdvanceGate();
  view().DrawArena(full);
}

}  // namespace gv
