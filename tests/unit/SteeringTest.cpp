// Computer steering: target choice, the look-ahead's safety tests and the greedy turn.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game/shell/WiredGame.h"
#include "support/FakePlatform.h"

namespace gv {
namespace {

using test::FakeWorld;

class Steering : public testing::Test {
 protected:
  FakeWorld world;
  WiredGame wired{world.Platform_(), world.hooks};
  Game& game = wired.game;

  void SetUp() override {
    game.settings.arenaSize = "normal";
    game.settings.mode = "single";
    game.settings.wormCount = 1;
    for (int i = 1; i <= 4; ++i) {
      game.worms[i].lives = 0;
      game.worms[i].length = 0;
      game.worms[i].body.fill(Point{-20, 0});
    }
    game.match.foodX = 16 * 20;
    game.match.foodY = 16 * 5;
  }

  // Lays worm w out from its head backwards; shield 0, lives 3, computer-steered.
  Worm& Place(int w, std::initializer_list<Point> body, const std::string& heading) {
    Worm& worm = game.worms[w];
    int i = 1;
    for (const Point& p : body) worm.body[i++] = p;
    worm.length = static_cast<int>(body.size());
    worm.heading = heading;
    worm.shield = 0;
    worm.lives = 3;
    worm.computerSteered = 1;
    return worm;
  }

  void Barrier(int c, int r) { game.normalGrid[c][r] = 1; }
  static Point At(int c, int r) { return {16 * c, 16 * r}; }
};

TEST_F(Steering, NeverReversesTowardsFoodBehindAndTurnsOnceItCan) {
  Worm& worm = Place(1, {At(10, 10), At(9, 10), At(8, 10)}, "right");
  game.match.foodX = 16 * 8;  // two cells behind the head, in the same row
  game.match.foodY = 16 * 10;
  wired.computer.SteerWorm(1);
  EXPECT_EQ(worm.heading, "right");
  EXPECT_EQ(world.random.draws, 0) << "no side is drawn while the way ahead is clear";

  // Once it has gone round the corner, the greedy rule turns it towards the food.
  Place(1, {At(11, 9), At(11, 10), At(10, 10)}, "up");
  wired.computer.SteerWorm(1);
  EXPECT_EQ(worm.heading, "left");
}

TEST_F(Steering, BlockedAheadTurnsToARandomSafeSide) {
  struct Case {
    std::string heading;
    int draw;          // scripted random: even gives k = 1, odd k = 2
    bool blockFirst;   // block the side k = 1 prefers (up / right)
    bool blockSecond;  // block the side k = 2 prefers (down / left)
    std::string expected;
  };
  const Case cases[] = {
      {"right", 0, false, false, "up"},  {"right", 1, false, false, "down"},
      {"right", 0, true, false, "down"}, {"right", 1, false, true, "up"},
      {"right", 0, true, true, "right"},  // all four unsafe: it stays on course and crashes
      {"up", 0, false, false, "right"},  {"up", 1, false, false, "left"},
      {"up", 1, false, true, "right"},   {"down", 0, true, false, "left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading + " draw " + std::to_string(c.draw));
    game.normalGrid = {};
    world.random.script = {c.draw};
    world.random.draws = 0;
    const bool horizontal = c.heading == "right";
    // Food straight ahead of the worm, so no greedy turn applies.
    if (horizontal) {
      Place(1, {At(10, 10), At(9, 10), At(8, 10)}, "right");
      game.match.foodX = 16 * 30, game.match.foodY = 16 * 10;
      Barrier(11, 10);
      if (c.blockFirst) Barrier(10, 9);
      if (c.blockSecond) Barrier(10, 11);
    } else if (c.heading == "up") {
      Place(1, {At(10, 10), At(10, 11), At(10, 12)}, "up");
      game.match.foodX = 16 * 10, game.match.foodY = 16 * 2;
      Barrier(10, 9);
      if (c.blockFirst) Barrier(11, 10);
      if (c.blockSecond) Barrier(9, 10);
    } else {
      Place(1, {At(10, 10), At(10, 9), At(10, 8)}, "down");
      game.match.foodX = 16 * 10, game.match.foodY = 16 * 25;
      Barrier(10, 11);
      if (c.blockFirst) Barrier(11, 10);
      if (c.blockSecond) Barrier(9, 10);
    }
    wired.computer.SteerWorm(1);
    EXPECT_EQ(game.worms[1].heading, c.expected);
    EXPECT_EQ(world.random.draws, 1);
  }
}

TEST_F(Steering, GreedyTurnPrefersRightLeftUpDown) {
  struct Case {
    Point food;
    std::string heading, expected;
  };
  // Head at (10, 10); one cell long, so every direction is open.
  const Case cases[] = {
      {At(15, 5), "up", "right"},  // right wins over up
      {At(5, 5), "up", "left"},    // left wins over up
      {At(5, 5), "right", "up"},   // left would reverse: up
      {At(10, 15), "left", "down"},
      {At(10, 15), "up", "up"},      // target straight behind: straight on
      {At(10, 10), "down", "down"},  // on the target: nothing nearer, keeps going
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading + " -> " + c.expected);
    Place(1, {At(10, 10)}, c.heading);
    game.match.foodX = c.food.x, game.match.foodY = c.food.y;
    wired.computer.SteerWorm(1);
    EXPECT_EQ(game.worms[1].heading, c.expected);
  }
}

TEST_F(Steering, HeadsForTheGateOnlyAtSixtySixOutsideVrakka) {
  struct Case {
    std::string mode;
    int growth;
    int gateState;
    std::string expected;
  };
  // Gate in the right wall, food up and to the left: "right" means the gate, "left" the food.
  const Case cases[] = {
      {"deathmatch", 63, 2, "right"}, {"single", 63, 2, "right"},
      {"vrakka", 63, 2, "left"},      {"deathmatch", 64, 2, "left"},  // 67 in all: not exactly 66
      {"deathmatch", 63, 0, "left"},                                  // gate shut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + " growth " + std::to_string(c.growth));
    game.settings.mode = c.mode;
    game.settings.wormCount = 2;
    Worm& worm = Place(1, {At(20, 10), At(20, 11), At(20, 12)}, "up");
    worm.growth = c.growth;
    game.match.gateState = c.gateState;
    game.match.gateCells[0] = {39, 10};
    game.match.gateCells[1] = {39, 11};
    game.match.foodX = 16 * 3, game.match.foodY = 16 * 3;
    wired.computer.SteerWorm(1);
    EXPECT_EQ(worm.heading, c.expected);
  }
}

TEST_F(Steering, WandersAfterEightyOneStepsOnTheNormalGridInEitherArena) {
  for (const std::string size : {"normal", "large"}) {
    SCOPED_TRACE(size);
    game.settings.arenaSize = size;
    game.normalGrid = {};
    game.largeGrid = {};
    Worm& worm = Place(1, {At(20, 10)}, "right");
    worm.steerSteps = 0;
    worm.wandering = 0;
    game.match.foodX = 16 * 30, game.match.foodY = 16 * 10;  // straight ahead, never reached
    for (int i = 0; i < 80; ++i) wired.computer.SteerWorm(1);
    EXPECT_EQ(worm.wandering, 0);
    EXPECT_EQ(worm.steerSteps, 80);

    // The first draw (5, 5) is a barrier of the normal grid; (20, 2) is open there, and a large
    // grid barrier under it does not matter.
    Barrier(5, 5);
    game.largeGrid[20][2] = 1;
    world.random.script = {4, 4, 19 + 38, 1 + 27 * 3};
    wired.computer.SteerWorm(1);
    EXPECT_EQ(worm.wandering, 1);
    EXPECT_EQ(worm.steerSteps, 0);
    EXPECT_EQ(worm.wanderX, 16 * 20);
    EXPECT_EQ(worm.wanderY, 16 * 2);
    EXPECT_EQ(worm.heading, "right") << "this step still chases the food";

    wired.computer.SteerWorm(1);
    EXPECT_EQ(worm.heading, "up") << "the next one heads for the wander cell";
  }
}

TEST_F(Steering, ReachingTheTargetStopsWandering) {
  Worm& worm = Place(1, {At(7, 7)}, "right");
  worm.wandering = 1;
  worm.wanderX = 16 * 7, worm.wanderY = 16 * 7;
  worm.steerSteps = 50;
  wired.computer.SteerWorm(1);
  EXPECT_EQ(worm.wandering, 0);
  EXPECT_EQ(worm.steerSteps, 1);
}

TEST_F(Steering, WanderDrawEndsOnAGridWithoutOpenInnerCells) {
  // Every inner cell a barrier but the last one; the draws keep coming up (1, 1).
  for (auto& column : game.normalGrid) column.fill(3);
  game.normalGrid[38][27] = 0;
  Worm& worm = Place(1, {At(20, 10)}, "right");
  world.random.script.assign(2000, 0);
  worm.steerSteps = 80;
  wired.computer.SteerWorm(1);
  EXPECT_TRUE(world.random.script.empty());
  EXPECT_EQ(worm.wandering, 1);
  EXPECT_EQ(worm.wanderX, 16 * 38);
  EXPECT_EQ(worm.wanderY, 16 * 27);

  // Nothing open at all: the worm keeps its target and tries again 81 steps later.
  game.normalGrid[38][27] = 3;
  worm.wandering = 0;
  worm.steerSteps = 80;
  wired.computer.SteerWorm(1);
  EXPECT_EQ(worm.wandering, 0);
  EXPECT_EQ(worm.steerSteps, 0);
  EXPECT_EQ(worm.wanderX, 16 * 38);
}

TEST_F(Steering, ShieldPassesBarriersAndWormsButNotWalls) {
  struct Case {
    int shield;
    const char* ahead;  // "barrier", "worm", "wall"
    bool safe;
  };
  const Case cases[] = {
      {2, "barrier", true},  {2, "worm", true},     {2, "wall", false},
      {1, "barrier", false},  // the shield is gone by the time the worm gets there
      {1, "worm", false},    {0, "barrier", false}, {20, "wall", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shield) + " " + c.ahead);
    game.normalGrid = {};
    game.settings.wormCount = 2;
    Place(2, {At(5, 20), At(5, 21)}, "up");
    const std::string ahead = c.ahead;
    if (ahead == "wall") {
      Place(1, {At(1, 10), At(2, 10)}, "left");
    } else {
      Place(1, {At(10, 10), At(11, 10)}, "left");
      if (ahead == "barrier") Barrier(9, 10);
      if (ahead == "worm") Place(2, {At(9, 11), At(9, 10)}, "up");
    }
    game.worms[1].shield = c.shield;
    EXPECT_EQ(wired.computer.MoveIsSafe(1, "left"), c.safe);
  }
}

TEST_F(Steering, SelfTestSeesTheBodyAfterTheShift) {
  // Turning back onto the neck kills a worm of three or more; with two segments the tail moves
  // away.
  Place(1, {At(10, 10), At(9, 10)}, "right");
  EXPECT_TRUE(wired.computer.MoveIsSafe(1, "left"));
  Place(1, {At(10, 10), At(9, 10), At(8, 10)}, "right");
  EXPECT_FALSE(wired.computer.MoveIsSafe(1, "left"));
  // The tail end moves out of the way: a worm of four may step where its last segment is.
  Place(1, {At(10, 10), At(10, 11), At(11, 11), At(11, 10)}, "down");
  EXPECT_TRUE(wired.computer.MoveIsSafe(1, "right"));
  Place(1, {At(10, 10), At(10, 11), At(11, 11), At(11, 10), At(12, 10)}, "down");
  EXPECT_FALSE(wired.computer.MoveIsSafe(1, "right"));
  EXPECT_FALSE(wired.computer.MoveIsSafe(1, "sideways"))
      << "an unknown heading leaves the head on its neck";
}

TEST_F(Steering, OtherWormsCountOnlyInAGameOfSeveralAndWhileAlive) {
  struct Case {
    int wormCount;
    int ownLength;
    int otherLives;
    int otherNumber;
    bool safe;
  };
  const Case cases[] = {
      {1, 3, 3, 2, true},                       // one-worm game: nobody else is looked at
      {2, 3, 3, 2, false}, {2, 1, 3, 2, true},  // a worm of one segment does not look at the others
      {2, 3, 0, 2, true},                       // a corpse is eaten away, no danger
      {2, 3, -1, 2, true},                      // a finished worm has left the board
      {4, 3, 3, 1, true},                       // a record with our own number is ourselves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wormCount << " " << c.ownLength << " " << c.otherLives);
    game.settings.wormCount = c.wormCount;
    if (c.ownLength == 1)
      Place(1, {At(10, 10)}, "right");
    else
      Place(1, {At(10, 10), At(9, 10), At(8, 10)}, "right");
    Worm& other = Place(3, {At(11, 12), At(11, 11), At(11, 10)}, "up");
    other.lives = c.otherLives;
    other.number = c.otherNumber;
    EXPECT_EQ(wired.computer.MoveIsSafe(1, "right"), c.safe);
  }
}

TEST_F(Steering, WallsWithTheGateOpen) {
  struct Case {
    Cell gate;
    Cell head;
    std::string dir;
    bool safe;
  };
  const Case cases[] = {
      // Gate in the right wall: the right and left walls and the top let the worm pass, the
      // bottom does not.
      {{39, 10}, {38, 10}, "right", true},
      {{39, 10}, {39, 10}, "right", true},  // beyond: col 40
      {{39, 10}, {5, 1}, "up", true},
      {{39, 10}, {1, 5}, "left", true},
      {{39, 10}, {5, 27}, "down", false},
      // Gate in the top wall: every wall passes, the head may leave the grid upwards.
      {{10, 0}, {10, 1}, "up", true},
      {{10, 0}, {10, 0}, "up", true},
      {{10, 0}, {5, 27}, "down", true},
      {{10, 0}, {38, 5}, "right", true},
      // Gate in the bottom wall: top, left and right walls stay deadly.
      {{10, 28}, {10, 27}, "down", true},
      {{10, 28}, {5, 1}, "up", false},
      {{10, 28}, {1, 5}, "left", false},
      {{10, 28}, {38, 5}, "right", false},
      // Gate in the left wall: only the top wall stays deadly.
      {{0, 10}, {1, 10}, "left", true},
      {{0, 10}, {0, 10}, "left", true},  // beyond: col -1
      {{0, 10}, {5, 1}, "up", false},
      {{0, 10}, {38, 5}, "right", true},
  };
  // Barriers right past the end of the normal grid, and where a look-up of (10, -1) would stray:
  // a head beyond the gate must read as open floor, not as whatever lies next to the grid.
  for (auto& column : game.largeGrid) column.fill(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gate " << c.gate.col << "," << c.gate.row << " head "
                                    << c.head.col << "," << c.head.row << " " << c.dir);
    game.settings.mode = "single";
    game.normalGrid = {};
    game.normalGrid[9][29] = 1;
    game.match.gateState = 2;
    game.match.gateCells[0] = c.gate;
    Worm& worm = Place(1, {At(c.head.col, c.head.row)}, c.dir);
    worm.growth = 65;
    EXPECT_EQ(wired.computer.MoveIsSafe(1, c.dir), c.safe);
    // With the gate shut, or in "vrakka", every wall cell is deadly.
    const bool wallAhead = c.dir == "right"  ? c.head.col >= 38
                           : c.dir == "left" ? c.head.col <= 1
                           : c.dir == "up"   ? c.head.row <= 1
                                             : c.head.row >= 27;
    worm.growth = 60;
    EXPECT_EQ(wired.computer.MoveIsSafe(1, c.dir), !wallAhead);
    worm.growth = 65;
    game.settings.mode = "vrakka";
    EXPECT_EQ(wired.computer.MoveIsSafe(1, c.dir), !wallAhead);
  }
}

TEST_F(Steering, LargeArenaHasNoWallsAndNoWrapInTheLookAhead) {
  game.settings.arenaSize = "large";
  game.largeGrid[0][10] = 1;  // where a wrapped head would land
  game.largeGrid[20][20] = 1;
  Place(1, {At(49, 10)}, "right");
  EXPECT_TRUE(wired.computer.MoveIsSafe(1, "right"));
  Place(1, {At(0, 0)}, "up");
  EXPECT_TRUE(wired.computer.MoveIsSafe(1, "up"));
  Place(1, {At(0, 0)}, "left");
  EXPECT_TRUE(wired.computer.MoveIsSafe(1, "left"));
  Place(1, {At(19, 20)}, "right");
  EXPECT_FALSE(wired.computer.MoveIsSafe(1, "right"));
  game.largeGrid[20][35] = 1;  // below the field: the head never stands there
  Place(1, {At(20, 34)}, "down");
  EXPECT_TRUE(wired.computer.MoveIsSafe(1, "down"));
}

TEST_F(Steering, DemoBannerComesFirstAndOnlyInTheDemo) {
  Place(1, {At(10, 10)}, "right");
  wired.computer.SteerWorm(1);
  EXPECT_TRUE(world.screen.Texts().empty());
  game.settings.mode = "demo";
  wired.computer.SteerWorm(1);
  ASSERT_EQ(world.screen.ops.size(), 1u);
  const auto& banner = world.screen.ops[0];
  EXPECT_EQ(banner.kind, test::DrawOp::Text);
  EXPECT_EQ(banner.text, "D   E   M   O");
  EXPECT_EQ(banner.x, 256);
  EXPECT_EQ(banner.y, 0);
  EXPECT_EQ(banner.colour, (Rgb{255, 0, 0}));
  EXPECT_FALSE(banner.opaque);
}

}  // namespace
}  // namespace gv
