// Arena drawing: barriers and walls, worm pictures by segment, food and insects, the gate, the
// score panels and the lives figures.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/resources/Pictures.h"
#include "game/shell/WiredGame.h"
#include "support/FakePlatform.h"

namespace gv {
namespace {

using test::DrawOp;
using Pic = std::tuple<int, int, int>;  // id, x, y

class ArenaDrawing : public ::testing::Test {
 protected:
  test::FakeWorld world;
  WiredGame wired{world.Platform_(), world.hooks};
  Game& game = wired.game;

  void SetUp() override { game.settings.arenaSize = "normal"; }

  // Pictures drawn, in order (whole, or a 16 x 16 cell of a larger one).
  std::vector<Pic> Pictures() const {
    std::vector<Pic> out;
    for (const DrawOp& op : world.screen.ops)
      if (op.kind == DrawOp::Picture || op.kind == DrawOp::PicturePart)
        out.emplace_back(op.id, op.x, op.y);
    return out;
  }

  // Lays worm w along row 2 from column 1, segment i at column i, with the given directions.
  void Lay(int w, const std::vector<std::string>& dirs) {
    Worm& worm = game.worms[w];
    worm.length = static_cast<int>(dirs.size());
    for (int i = 1; i <= worm.length; ++i) {
      worm.body[i] = {16 * i, 32};
      worm.segmentDir[i] = dirs[i - 1];
    }
  }

  // What the worm would look like drawn segment by segment from the given slots of `set`.
  static std::vector<Pic> Expected(const pic::WormSet& set, const std::vector<int>& slots) {
    std::vector<Pic> out;
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i] >= 0) out.emplace_back(set[slots[i]], 16 * static_cast<int>(i + 1), 32);
    return out;
  }
};

// Cells with their values and the picture they must show (0: nothing may be drawn there).
struct CellCase {
  int c, r, v, picture;
};

TEST_F(ArenaDrawing, FullNormalArenaDrawsCellsThenTheFourWalls) {
  const std::vector<CellCase> cells{
      {1, 1, 1, 164},         {5, 3, 6, 190},          {7, 2, 7, 214},
      {10, 10, 9, 157},       {20, 20, 12, 157},  // beyond the table: the last barrier picture
      {39, 29, 2, 165},                           // the last row is drawn too, below the window
      {2, 2, 0, pic::kFloor}, {3, 3, -4, pic::kFloor}, {0, 5, 3, 0},  // column 0 is wall: only the
                                                                      // strip shows there
  };
  for (const auto& k : cells) game.normalGrid[k.c][k.r] = k.v;
  wired.drawing.DrawArena(true);

  const auto pics = Pictures();
  ASSERT_EQ(pics.size(), 39u * 29u + 4u);
  for (const auto& k : cells)
    EXPECT_EQ(world.screen.PictureAt(16 * k.c, 16 * k.r), k.picture) << k.c << "," << k.r;
  const std::vector<Pic> walls(pics.end() - 4, pics.end());
  EXPECT_EQ(walls, (std::vector<Pic>{{pic::kWallVertical, 0, 0},
                                     {pic::kWallVertical, 624, 0},
                                     {pic::kWallHorizontal, 0, 0},
                                     {pic::kWallHorizontal, 0, 448}}));
}

TEST_F(ArenaDrawing, BarrierRepairTouchesOnlyBarrierCells) {
  game.normalGrid[1][1] = 1;
  game.normalGrid[38][27] = 8;
  game.normalGrid[0][0] = 4;  // wall corner: never part of the normal arena's cells
  wired.drawing.DrawArena(false);
  EXPECT_EQ(Pictures(), (std::vector<Pic>{{164, 16, 16}, {213, 608, 432}}));
  // Value 8 borrows the wall strip: only its top-left cell is copied.
  const DrawOp& last = world.screen.ops.back();
  EXPECT_EQ(last.kind, DrawOp::PicturePart);
  EXPECT_EQ(std::make_pair(last.w, last.h), std::make_pair(16, 16));
}

TEST_F(ArenaDrawing, LargeArenaDrawsEveryCellAndNoWalls) {
  game.settings.arenaSize = "large";
  game.largeGrid[0][0] = 2;
  game.largeGrid[49][36] = 5;
  game.normalGrid[1][1] = 1;  // the other grid is not looked at
  wired.drawing.DrawArena(true);

  const auto pics = Pictures();
  ASSERT_EQ(pics.size(), 50u * 37u);
  EXPECT_EQ(world.screen.PictureAt(0, 0), 165);
  EXPECT_EQ(world.screen.PictureAt(784, 576), 191);
  EXPECT_EQ(world.screen.PictureAt(16, 16), pic::kFloor);
  for (const auto& p : pics) EXPECT_FALSE(std::get<0>(p) == 213 || std::get<0>(p) == 214);
}

TEST_F(ArenaDrawing, RedrawWithTheGateOpenPutsTheGateBackLast) {
  game.normalGrid[5][5] = 1;
  game.match.gateCells = {Cell{0, 5}, Cell{0, 6}, Cell{}, Cell{}};
  wired.drawing.DrawArena(false);
  EXPECT_EQ(Pictures(), (std::vector<Pic>{{164, 80, 80}}));  // closed: no gate

  const std::vector<Pic> withGate{{164, 80, 80}, {260, 0, 80}, {260, 0, 96}};
  game.match.gateState = 10;
  for (bool full : {false, true}) {
    // The window's own repaint (an expose, fullscreen) draws the gate and leaves its turn alone.
    world.screen.Clear();
    wired.drawing.DrawArena(full);
    EXPECT_EQ(game.match.gateState, 10) << full;
    if (!full) {
      EXPECT_EQ(Pictures(), withGate);
    }
  }
  // A redraw the rules ask for moves the turn on once and draws the same.
  world.screen.Clear();
  game.RedrawArena(false);
  EXPECT_EQ(game.match.gateState, 9);
  EXPECT_EQ(Pictures(), withGate);
}

struct WormCase {
  std::vector<std::string> dirs;  // segmentDir[1..length]
  std::vector<int> slots;         // expected slot per segment; -1 draws nothing
};

TEST_F(ArenaDrawing, WormSegmentsPickHeadMiddleBodyAndTailPictures) {
  const std::vector<WormCase> cases{
      {{"up"}, {2}},                                     // a lone head
      {{"right", "right"}, {0, 5}},                      // head and middle, no tail
      {{"down", "down", "left"}, {3, 4, 7}},             // middle is segment 2
      {{"up", "right", "down", "down"}, {2, 11, 4, 9}},  // middle is segment 3
      {{"left", "left", "up", "up", "right"}, {1, 11, 4, 10, 6}},
      {{"", "", ""}, {-1, 4, -1}},  // no direction: no head or tail
  };
  for (const auto& k : cases) {
    world.screen.Clear();
    Lay(2, k.dirs);
    wired.drawing.DrawWorm(2);
    EXPECT_EQ(Pictures(), Expected(pic::kOrangeSet, k.slots)) << "length " << k.dirs.size();
  }
}

TEST_F(ArenaDrawing, ShieldedWormIsYellowFromHeadToTail) {
  Lay(3, {"left", "left", "left", "left"});
  wired.drawing.DrawShieldedWorm(3);
  EXPECT_EQ(Pictures(), Expected(pic::kYellowSet, {1, 11, 5, 7}));
  world.screen.Clear();
  wired.drawing.DrawWorm(3);
  EXPECT_EQ(Pictures(), Expected(pic::kBlueSet, {1, 11, 5, 7}));
}

TEST_F(ArenaDrawing, CorpseGreysFromTheHeadOneSegmentPerSecond) {
  Lay(4, {"down", "down", "down", "down"});
  const std::vector<int> slots{3, 10, 4, 9};
  Worm& worm = game.worms[4];

  worm.decay = 1;  // nothing grey yet
  wired.drawing.DrawCorpse(4);
  EXPECT_EQ(Pictures(), Expected(pic::kRedSet, slots));

  world.screen.Clear();
  worm.decay = 3;  // segments 1 and 2 grey
  wired.drawing.DrawCorpse(4);
  auto expected = Expected(pic::kGreySet, {3, 10});
  auto own = Expected(pic::kRedSet, slots);
  expected.insert(expected.end(), own.begin() + 2, own.end());
  EXPECT_EQ(Pictures(), expected);

  world.screen.Clear();
  worm.decay = 9;
  wired.drawing.DrawCorpse(4);
  EXPECT_EQ(Pictures(), Expected(pic::kGreySet, slots));
}

// With the markings on, each worm shines and greys in its own pattern: the yellow and grey sets
// come in the form marked for the worm its own set belongs to, and a worm of no marked colour (a
// single player past the fourth pass is grey) keeps the plain ones.
TEST_F(ArenaDrawing, MarkedShieldAndCorpseKeepTheWormsOwnPattern) {
  wired.drawing.SetMarkings(true);
  const std::vector<int> slots{1, 11, 5, 7};
  std::vector<std::vector<Pic>> shields, corpses;
  for (int w = 1; w <= 4; ++w) {
    Lay(w, {"left", "left", "left", "left"});
    game.worms[w].sprites = *pic::kMarkedSets[w - 1];
    pic::WormSet yellow{}, grey{};
    for (int slot = 0; slot < 12; ++slot) {
      yellow[slot] = pic::MarkedSharedPicture(pic::kYellowSet[slot], w - 1);
      grey[slot] = pic::MarkedSharedPicture(pic::kGreySet[slot], w - 1);
    }
    world.screen.Clear();
    wired.drawing.DrawShieldedWorm(w);
    EXPECT_EQ(Pictures(), Expected(yellow, slots)) << "worm " << w;
    shields.push_back(Pictures());

    world.screen.Clear();
    game.worms[w].decay = 3;  // segments 1 and 2 grey, the rest still its own
    wired.drawing.DrawCorpse(w);
    auto expected = Expected(grey, {1, 11});
    auto own = Expected(game.worms[w].sprites, slots);
    expected.insert(expected.end(), own.begin() + 2, own.end());
    EXPECT_EQ(Pictures(), expected) << "worm " << w;
    corpses.push_back(Pictures());
  }
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      EXPECT_NE(shields[a], shields[b]);
      EXPECT_NE(corpses[a], corpses[b]);
    }

  // The single player's worm takes the pattern of the colour it wears, grey none.
  Lay(1, {"left", "left", "left", "left"});
  game.worms[1].sprites = pic::kBlueSet;
  world.screen.Clear();
  wired.drawing.DrawShieldedWorm(1);
  EXPECT_EQ(Pictures(), shields[2]);
  game.worms[1].sprites = pic::kGreySet;
  world.screen.Clear();
  wired.drawing.DrawShieldedWorm(1);
  EXPECT_EQ(Pictures(), Expected(pic::kYellowSet, slots));

  // Off again, every worm shines in the one yellow set.
  wired.drawing.SetMarkings(false);
  world.screen.Clear();
  wired.drawing.DrawShieldedWorm(2);
  EXPECT_EQ(Pictures(), Expected(pic::kYellowSet, slots));
}

TEST_F(ArenaDrawing, PlainFoodIsOnePicture) {
  game.match.foodState = kFoodPlaceNew;
  game.match.foodX = 48;
  game.match.foodY = 64;
  wired.drawing.DrawFood();
  EXPECT_EQ(Pictures(), (std::vector<Pic>{{pic::kFood, 48, 64}}));
}

TEST_F(ArenaDrawing, InsectHalfWayIsDrawnAtItsExactPixelsAfterWipingItsOldBlock) {
  MatchState& m = game.match;
  m.foodState = kFoodInsect;
  m.insect.kind = 2;  // ant, facing 2 of set A: one of the 21 x 21 pictures
  m.insect.frame = 1;
  m.insect.facing = 2;
  m.insect.lastX = 160;
  m.insect.lastY = 160;
  m.foodX = 152;  // half way to the cell down-left
  m.foodY = 168;
  game.normalGrid[11][10] = 3;  // a barrier right of the old cell: the wipe must not leave a hole

  wired.drawing.DrawFood();
  const auto& ops = world.screen.ops;
  ASSERT_EQ(ops.size(), 10u);
  std::vector<Pic> wipe;
  for (int i = 0; i < 9; ++i) wipe.emplace_back(ops[i].id, ops[i].x, ops[i].y);
  EXPECT_EQ(wipe, (std::vector<Pic>{{154, 144, 144},
                                    {154, 160, 144},
                                    {154, 176, 144},
                                    {154, 144, 160},
                                    {154, 160, 160},
                                    {166, 176, 160},
                                    {154, 144, 176},
                                    {154, 160, 176},
                                    {154, 176, 176}}));
  EXPECT_EQ(ops[9].kind, DrawOp::PicturePart);
  EXPECT_EQ(std::make_tuple(ops[9].id, ops[9].x, ops[9].y, ops[9].w, ops[9].h),
            std::make_tuple(278, 152, 168, 16, 16));

  // Next to the wall the wipe gives the wall its tiles back, not floor.
  world.screen.Clear();
  m.insect.lastX = 160;
  m.insect.lastY = 16;
  wired.drawing.DrawFood();
  EXPECT_EQ(world.screen.PictureAt(160, 0), pic::kWallHorizontal);

  world.screen.Clear();
  m.insect.kind = 3;  // a fly with the frame cleared shows set B
  m.insect.frame = 0;
  m.insect.facing = 8;
  wired.drawing.DrawFood();
  EXPECT_EQ(world.screen.ops.back().id, 296);

  // Any other kind, as a saved game may hold, walks with the fly's pictures and keeps its kind.
  for (int kind : {0, 4, -1, 1000}) {
    world.screen.Clear();
    m.insect.kind = kind;
    wired.drawing.DrawFood();
    EXPECT_EQ(world.screen.ops.back().id, 296) << kind;
    EXPECT_EQ(m.insect.kind, kind);
  }
}

struct GateCase {
  bool large;
  int wormCount, turn, length, growth, tile;
};

TEST_F(ArenaDrawing, GateShowsTheColourOfTheWormWhoseTurnItIsWhenThatWormMayEnter) {
  const std::vector<GateCase> cases{
      {false, 1, 1, 60, 6, 260},  // a lone worm in the normal arena only sees black
      {false, 2, 2, 66, 0, 312}, {false, 2, 2, 65, 0, 260},
      {false, 2, 0, 66, 0, 260},  // no turn given yet
      {true, 1, 1, 6, 60, 311},  {true, 4, 4, 66, 0, 310},
      {true, 3, 3, 66, 1, 260},
  };
  game.match.gateCells = {Cell{0, 5}, Cell{0, 6}, Cell{10, 11}, Cell{11, 11}};
  for (const auto& k : cases) {
    world.screen.Clear();
    game.settings.arenaSize = k.large ? "large" : "normal";
    game.settings.wormCount = k.wormCount;
    game.match.gateTurn = k.turn;
    const int w = k.turn == 0 ? 1 : k.turn;
    game.worms[w].length = k.length;
    game.worms[w].growth = k.growth;
    wired.drawing.DrawGate();
    std::vector<Pic> expected{{k.tile, 0, 80}, {k.tile, 0, 96}};
    if (k.large) expected.insert(expected.end(), {{k.tile, 160, 176}, {k.tile, 176, 176}});
    EXPECT_EQ(Pictures(), expected) << "worms " << k.wormCount << " turn " << k.turn;
  }
}

struct ScoreCase {
  bool large;
  int n, wormCount, bonusMode, score, x;
  std::string text;
  Rgb colour;
};

TEST_F(ArenaDrawing, ScorePanelsSitOnTheTopWallFourCharactersWide) {
  const Rgb green{0, 255, 0}, grey{230, 230, 230};
  const std::vector<ScoreCase> cases{
      {false, 1, 1, 0, 7, 48, "7   ", green},
      {true, 1, 2, 0, 12345, 160, "1234", green},
      {false, 1, 1, -1, 42, 48, "42  ", grey},   // bonus mode in single player
      {false, 1, 2, -1, 42, 48, "42  ", green},  // ... but not in a match
      {false, 2, 2, -1, -1, 582, "-1  ", {255, 107, 36}},
      {true, 3, 3, 0, 5, 304, "5   ", {0, 0, 255}},
      {true, 4, 4, 0, 0, 448, "0   ", {255, 0, 0}},
  };
  for (const auto& k : cases) {
    world.screen.Clear();
    game.settings.arenaSize = k.large ? "large" : "normal";
    game.settings.wormCount = k.wormCount;
    game.match.bonusMode = k.bonusMode;
    game.worms[k.n].score = k.score;
    wired.drawing.DrawScore(k.n);
    const auto texts = world.screen.Texts();
    ASSERT_EQ(texts.size(), 1u);
    const DrawOp& t = texts[0];
    SCOPED_TRACE("worm " + std::to_string(k.n) + " score " + std::to_string(k.score));
    EXPECT_EQ(t.text, k.text);
    EXPECT_EQ(t.x, k.x);
    EXPECT_EQ(t.y, -3);
    EXPECT_TRUE(t.colour == k.colour);
    EXPECT_TRUE(t.opaque);
    EXPECT_TRUE(t.background == (k.large ? Rgb{102, 51, 0} : Rgb{11, 100, 69}));
  }
}

struct LivesCase {
  int w, lives, bonusMode;
  std::string text;
  Rgb colour;
};

TEST_F(ArenaDrawing, LivesFigureSitsOnTheHeadAndTwoDigitsBecomeAnX) {
  const std::vector<LivesCase> cases{
      {1, 3, 0, "3   ", {0, 255, 0}},      {1, 12, 0, " x", {0, 255, 0}},
      {1, 2, -1, "2   ", {230, 230, 230}}, {2, 10, 0, " x", {207, 102, 7}},
      {3, 9, 0, "9   ", {0, 0, 100}},      {4, 0, 0, "0   ", {134, 0, 0}},
  };
  game.settings.wormCount = 1;
  for (const auto& k : cases) {
    world.screen.Clear();
    game.match.bonusMode = k.bonusMode;
    game.worms[k.w].lives = k.lives;
    game.worms[k.w].body[1] = {100 + k.w, 200};
    wired.drawing.DrawLives(k.w);
    const auto texts = world.screen.Texts();
    ASSERT_EQ(texts.size(), 1u);
    SCOPED_TRACE("worm " + std::to_string(k.w) + " lives " + std::to_string(k.lives));
    EXPECT_EQ(texts[0].text, k.text);
    EXPECT_EQ(std::make_pair(texts[0].x, texts[0].y), std::make_pair(100 + k.w, 200));
    EXPECT_TRUE(texts[0].colour == k.colour);
    EXPECT_FALSE(texts[0].opaque);
  }
}

TEST_F(ArenaDrawing, CellsRepaintFromTheCurrentGridAndErasingIsPlainFloor) {
  game.normalGrid[3][4] = 5;
  game.largeGrid[3][4] = 1;
  wired.drawing.PaintCell(3, 4);
  wired.drawing.PaintCell(4, 4);
  wired.drawing.EraseCell(100, 36);  // pixel position, not snapped to the raster
  game.settings.arenaSize = "large";
  wired.drawing.PaintCell(3, 4);
  EXPECT_EQ(Pictures(),
            (std::vector<Pic>{{191, 48, 64}, {154, 64, 64}, {154, 100, 36}, {164, 48, 64}}));
}

TEST_F(ArenaDrawing, RepaintedWallCellsOfTheNormalArenaStayWall) {
  // A worm that died in the wall is repainted cell by cell: no hole may be left.
  wired.drawing.PaintCell(39, 14);
  wired.drawing.PaintCell(0, 3);
  wired.drawing.PaintCell(12, 0);
  wired.drawing.PaintCell(12, 28);
  EXPECT_EQ(Pictures(),
            (std::vector<Pic>{{213, 624, 224}, {213, 0, 48}, {214, 192, 0}, {214, 192, 448}}));
  for (const DrawOp& op : world.screen.ops)
    EXPECT_EQ(std::make_pair(op.w, op.h), std::make_pair(16, 16));
  // The large arena has no wall: its edge cells are ordinary cells.
  world.screen.Clear();
  game.settings.arenaSize = "large";
  wired.drawing.PaintCell(0, 3);
  EXPECT_EQ(Pictures(), (std::vector<Pic>{{154, 0, 48}}));
}

TEST_F(ArenaDrawing, DemoBannerIsRedAndTransparentAtTheTop) {
  wired.drawing.DrawDemoBanner();
  const auto texts = world.screen.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "D   E   M   O");
  EXPECT_EQ(std::make_pair(texts[0].x, texts[0].y), std::make_pair(256, 0));
  EXPECT_TRUE(texts[0].colour == (Rgb{255, 0, 0}));
  EXPECT_FALSE(texts[0].opaque);
}

}  // namespace
}  // namespace gv
