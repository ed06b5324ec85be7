// Arena drawing: every picture and text the game step puts on the arena.
// There is no scene kept anywhere: each operation paints straight onto the screen at the pixel
// positions of the cells it changes.
#include "game/present/ArenaDrawing.h"

#include <cstdio>
#include <string>

#include "game/resources/Pictures.h"

namespace gv {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBonusGrey{230, 230, 230};
constexpr Rgb kWallGreen{11, 100, 69};  // behind the scores on the normal arena's top wall
constexpr Rgb kLargeBrown{102, 51, 0};  // behind the scores on the large arena
constexpr Rgb kBannerRed{255, 0, 0};

// Score and lives colours of worms 1..4 (worm 1 turns grey in single player bonus mode).
constexpr std::array<Rgb, 5> kScoreColour{
    {{}, {0, 255, 0}, {255, 107, 36}, {0, 0, 255}, {255, 0, 0}}};
constexpr std::array<Rgb, 5> kLivesColour{
    {{}, {0, 255, 0}, {207, 102, 7}, {0, 0, 100}, {134, 0, 0}}};
// Score panel x of worms 2..4; worm 1's depends on the arena.
constexpr std::array<int, 5> kScoreX{0, 48, 582, 304, 448};
constexpr int kScoreXLarge1 = 160;
constexpr int kScoreY = -3;    // the text sits on the top wall
constexpr int kBannerX = 256;  // "D   E   M   O" in the middle of the top wall

// Barrier picture of a cell value >= 1. The level editor only makes 1..9; anything higher (a
// hand-edited level) shows the last barrier picture rather than reading past the table.
int BarrierPicture(int v) {
  const int last = static_cast<int>(pic::kBarrier.size()) - 1;
  return pic::kBarrier[v > last ? last : v];
}

// Values 7..9 borrow larger pictures (walls, splash): only their top-left cell is copied.
void DrawBarrier(Screen& screen, int v, int x, int y) {
  const int id = BarrierPicture(v);
  if (v >= 7)
    screen.DrawPicturePart(id, x, y, kCell, kCell);
  else
    screen.DrawPicture(id, x, y);
}

// The number and three blanks, cut to four characters, so a shorter number wipes out the digits
// of a longer one drawn before it.
std::string FourWide(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%i   ", n);
  return std::string(buf).substr(0, 4);
}

bool Horizontal(const std::string& d) { return d == kDirLeft || d == kDirRight; }

// Slot of a head (0..3) or tail (6..9) by direction; -1 for no direction, which draws nothing.
int DirectionalSlot(int base, const std::string& d) {
  if (d == kDirRight) return base;
  if (d == kDirLeft) return base + 1;
  if (d == kDirUp) return base + 2;
  if (d == kDirDown) return base + 3;
  return -1;
}

}  // namespace

void ArenaDrawing::DrawArena(bool full) {
  if (game_.IsLarge()) {
    for (int c = 0; c < kLargeCols; ++c)
      for (int r = 0; r < kLargeRows; ++r) {
        const int v = game_.largeGrid[c][r];
        if (v >= 1)
          DrawBarrier(screen_, v, c * kCell, r * kCell);
        else if (full)
          screen_.DrawPicture(pic::kFloor, c * kCell, r * kCell);
      }
  } else {
    // Column 0 and row 0 belong to the wall strips; row 29 lies below the window and is clipped.
    for (int c = 1; c < kNormalCols; ++c)
      for (int r = 1; r < kNormalRows; ++r) {
        const int v = game_.normalGrid[c][r];
        if (v >= 1)
          DrawBarrier(screen_, v, c * kCell, r * kCell);
        else if (full)
          screen_.DrawPicture(pic::kFloor, c * kCell, r * kCell);
      }
    if (full) {
      screen_.DrawPicture(pic::kWallVertical, kWallLeftCol * kCell, 0);
      screen_.DrawPicture(pic::kWallVertical, kWallRightCol * kCell, 0);
      screen_.DrawPicture(pic::kWallHorizontal, 0, kWallTopRow * kCell);
      screen_.DrawPicture(pic::kWallHorizontal, 0, kWallBottomRow * kCell);
    }
  }
  // The redraw has painted over the gate: it goes back as it stands (a redraw that a step asks for
  // has moved the gate's turn on first, Game::RedrawArena).
  if (game_.match.gateState >= 1) DrawGate();
}

void ArenaDrawing::DrawWormWithSet(int w, const std::array<int, 12>& set, bool corpse) {
  const Worm& worm = game_.worms[w];
  // Growth stops at the body's capacity; never read past it whatever the length says.
  const int length = worm.length < kBodySlots - 1 ? worm.length : kBodySlots - 1;
  const int middle = length / 2 + 1;
  const std::array<int, 12> grey = corpse ? SharedSet(w, pic::kGreySet) : pic::kGreySet;
  for (int i = 1; i <= length; ++i) {
    const std::string& d = worm.segmentDir[i];
    int slot;
    if (i == 1)
      slot = DirectionalSlot(0, d);
    else if (i == middle)  // tested before the tail: a worm of two shows head and middle
      slot = Horizontal(d) ? 5 : 4;
    else if (i == length)
      slot = DirectionalSlot(6, d);
    else
      slot = Horizontal(d) ? 11 : 10;
    if (slot < 0) continue;
    // A corpse greys from the head down, one more segment each second it lies there.
    const int id = (corpse && i < worm.decay) ? grey[slot] : set[slot];
    screen_.DrawPicture(id, worm.body[i].x, worm.body[i].y);
  }
}

std::array<int, 12> ArenaDrawing::SharedSet(int w, const std::array<int, 12>& shared) const {
  if (!markings_) return shared;
  // The worm is known by its own set: a single player's worm changes colour with the pass, and one
  // in none of the four colours (grey) has no pattern to keep.
  for (int k = 0; k < static_cast<int>(pic::kMarkedSets.size()); ++k)
    if (game_.worms[w].sprites == *pic::kMarkedSets[k]) {
      std::array<int, 12> marked{};
      for (int slot = 0; slot < 12; ++slot)
        marked[slot] = pic::MarkedSharedPicture(shared[slot], k);
      return marked;
    }
  return shared;
}

void ArenaDrawing::DrawWorm(int w) { DrawWormWithSet(w, game_.worms[w].sprites, false); }

void ArenaDrawing::DrawShieldedWorm(int w) {
  DrawWormWithSet(w, SharedSet(w, pic::kYellowSet), false);
}

void ArenaDrawing::DrawCorpse(int w) { DrawWormWithSet(w, game_.worms[w].sprites, true); }

void ArenaDrawing::DrawFood() {
  if (game_.match.foodState != kFoodInsect) {
    screen_.DrawPicture(pic::kFood, game_.match.foodX, game_.match.foodY);
    return;
  }
  const Insect& insect = game_.match.insect;
  // A walking insect straddles cells: wipe the block round where it last stood back to what the
  // arena holds there. Only these nine cells can have been touched, so they are all that is
  // repainted (barriers and the wall come back with them), then the gate, whose turn the step has
  // moved on as for a barrier repair.
  const int c0 = insect.lastX / kCell, r0 = insect.lastY / kCell;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) PaintCell(c0 + dc, r0 + dr);
  if (game_.match.gateState >= 1) DrawGate();
  if (insect.facing < 1 || insect.facing > 8) return;
  // A kind other than ladybug or ant (a saved game may hold any number) walks as a fly.
  const int kind = insect.kind == 1 || insect.kind == 2 ? insect.kind : 3;
  const int id =
      insect.frame ? pic::kInsectA[kind][insect.facing] : pic::kInsectB[kind][insect.facing];
  // Some ant pictures are 21 x 21; only the top-left 16 x 16 is the insect.
  screen_.DrawPicturePart(id, game_.match.foodX, game_.match.foodY, kCell, kCell);
}

void ArenaDrawing::DrawGate() {
  int tile = pic::kGate[0];
  const int turn = game_.match.gateTurn;
  // A worm sees its own colour in the gate when it is the one allowed through; a lone worm in the
  // normal arena always sees a black hole.
  if (turn >= 1 && turn <= 4 && game_.worms[turn].length + game_.worms[turn].growth == kGateTotal &&
      (game_.IsLarge() || game_.settings.wormCount > 1))
    tile = pic::kGate[turn];
  const int cells = game_.IsLarge() ? 4 : 2;
  for (int i = 0; i < cells; ++i)
    screen_.DrawPicture(tile, game_.match.gateCells[i].col * kCell,
                        game_.match.gateCells[i].row * kCell);
}

void ArenaDrawing::DrawScore(int n) {
  if (n < 1 || n > 4) return;
  Rgb colour = kScoreColour[n];
  if (n == 1 && game_.settings.wormCount == 1 && game_.match.bonusMode < 0) colour = kBonusGrey;
  const int x = (n == 1 && game_.IsLarge()) ? kScoreXLarge1 : kScoreX[n];
  screen_.DrawText(x, kScoreY, FourWide(game_.worms[n].score), colour, true,
                   game_.IsLarge() ? kLargeBrown : kWallGreen);
}

void ArenaDrawing::DrawLives(int w) {
  if (w < 1 || w > 4) return;
  const Worm& worm = game_.worms[w];
  Rgb colour = kLivesColour[w];
  if (w == 1 && game_.settings.wormCount == 1 && game_.match.bonusMode < 0) colour = kBonusGrey;
  // Two digits do not fit on a 16-pixel head.
  const std::string text = worm.lives >= 10 ? " x" : FourWide(worm.lives);
  screen_.DrawText(worm.body[1].x, worm.body[1].y, text, colour, false, kBlack);
}

void ArenaDrawing::PaintCell(int c, int r) {
  // A worm that died in the normal arena's wall must not leave a hole in it: wall cells get their
  // wall tile back (the strips repeat every cell, so their first cell is the tile).
  const bool row = r == kWallTopRow || r == kWallBottomRow;
  if (!game_.IsLarge() && (c == kWallLeftCol || c == kWallRightCol || row)) {
    const int strip = row ? pic::kWallHorizontal : pic::kWallVertical;
    screen_.DrawPicturePart(strip, c * kCell, r * kCell, kCell, kCell);
    return;
  }
  const int v = game_.GridAt(c, r);
  if (v >= 1)
    DrawBarrier(screen_, v, c * kCell, r * kCell);
  else
    screen_.DrawPicture(pic::kFloor, c * kCell, r * kCell);
}

void ArenaDrawing::EraseCell(int x, int y) { screen_.DrawPicture(pic::kFloor, x, y); }

void ArenaDrawing::DrawDemoBanner() {
  screen_.DrawText(kBannerX, 0, "D   E   M   O", kBannerRed, false, kBlack);
}

}  // namespace gv
