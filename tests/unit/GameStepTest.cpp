// The game step: respawn, timers, moving, eating, growth and the gate, collisions, food, insects.
#include <gtest/gtest.h>

#include "game/resources/Pictures.h"
#include "support/SimFixture.h"

namespace gv::test {
namespace {

TEST(WormRespawn, PutsEachWormOnItsStartCellAndKeepsItsScoreLivesAndWins) {
  struct Case {
    const char* arena;
    int number;
    Point at;
    const char* heading;
  };
  const Case cases[] = {
      {"normal", 1, {288, 224}, "right"}, {"normal", 2, {320, 240}, "left"},
      {"large", 1, {368, 272}, "right"},  {"large", 2, {400, 288}, "left"},
      {"large", 3, {352, 272}, "up"},     {"large", 4, {416, 288}, "down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arena) + " worm " + std::to_string(c.number));
    Worm w;
    w.number = c.number;
    w.score = 7, w.lives = 2, w.wins = 1, w.length = 40, w.growth = 3, w.shield = -11;
    w.decay = 5, w.vrakkaTicks = 50;
    for (auto& d : w.segmentDir) d = "up";
    for (auto& p : w.body) p = {100, 200};
    w.Respawn(c.arena);
    EXPECT_EQ(w.body[1], c.at);
    EXPECT_EQ(w.heading, c.heading);
    EXPECT_EQ(w.segmentDir[1], c.heading);
    EXPECT_EQ(w.segmentDir[2], "");
    EXPECT_EQ(w.segmentDir[302], "");
    EXPECT_EQ(w.body[2], (Point{-20, 200}));  // off the board, y kept
    EXPECT_EQ(w.body[302].x, -20);
    EXPECT_EQ(w.length, 1);
    EXPECT_EQ(w.length + w.growth, 6);
    EXPECT_EQ(w.shield, 20);
    EXPECT_EQ(w.decay, 0);
    EXPECT_EQ(w.vrakkaTicks, 0);
    EXPECT_EQ(w.score, 7);
    EXPECT_EQ(w.lives, 2);
    EXPECT_EQ(w.wins, 1);
  }
}

TEST(WormRespawn, NormalArenaHasNoStartForWorms3And4) {
  Worm w;
  w.number = 3;
  w.heading = "up";
  w.body[1] = {100, 100};
  w.Respawn("normal");
  EXPECT_EQ(w.body[1], (Point{-20, 100}));
  EXPECT_EQ(w.heading, "up");
  EXPECT_EQ(w.segmentDir[1], "");
}

TEST(GameTimers, SkillChoosesTheStepTimersAndTheClockAlwaysRuns) {
  struct Case {
    const char* skill;
    std::vector<std::string> started, stopped;
  };
  const Case cases[] = {
      {"easy", {"set 1 60", "set 3 1000"}, {"kill 1"}},
      {"normal", {"set 1 50", "set 3 1000"}, {"kill 1"}},
      {"hard", {"set 1 50", "set 2 60", "set 3 1000"}, {"kill 1", "kill 2"}},
      {"bogus", {"set 3 1000"}, {"kill 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skill);
    Sim sim;
    sim.game.settings.skill = c.skill;
    sim.game.StartGameTimers();
    EXPECT_EQ(sim.world.timers.log, c.started);
    sim.world.timers.log.clear();
    sim.game.StopGameTimers();
    EXPECT_EQ(sim.world.timers.log, c.stopped);
  }
}

TEST(GameTimers, Timer3IsTheClockEveryOtherTimerAStep) {
  Sim sim;
  Game& g = sim.game;
  g.settings.arenaSize = "large";
  g.settings.mode = "deathmatch";
  g.worms[1].lives = 1;
  g.worms[1].Respawn("large");
  g.OnTimer(3);
  EXPECT_EQ(g.match.seconds, 1);
  EXPECT_EQ(g.worms[1].body[1].x, 368);
  g.OnTimer(2);  // "hard" runs steps on timer 2 as well
  g.OnTimer(1);
  EXPECT_EQ(g.worms[1].body[1].x, 368 + 32);
  EXPECT_EQ(g.match.seconds, 1);
}

// Worms placed by hand on an empty board, food out of reach.
class StepTest : public ::testing::Test {
 protected:
  Sim sim;
  Game& g = sim.game;

  void Play(const std::string& mode, const std::string& arena, int count) {
    g.settings.mode = mode;
    g.settings.arenaSize = arena;
    g.settings.wormCount = count;
    g.settings.lives = 3;
    g.match = MatchState{};
    for (int w = 1; w <= 4; ++w) {
      g.worms[w].lives = w <= count ? 3 : 0;
      g.worms[w].score = 0;
      g.worms[w].Respawn(arena);
    }
    g.match.foodState = kFoodOnBoard;
    g.match.foodX = g.match.foodY = -32;
  }
  // Lays worm w along `cells`, head first, unshielded and with nothing to grow.
  void Lay(int w, const std::vector<Cell>& cells, const std::string& heading) {
    Worm& worm = g.worms[w];
    worm.length = static_cast<int>(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      worm.body[i + 1] = {cells[i].col * kCell, cells[i].row * kCell};
      worm.segmentDir[i + 1] = heading;
    }
    worm.heading = heading;
    worm.growth = 0;
    worm.shield = 0;
  }
  Cell Head(int w) const { return sim.Head(w); }
};

TEST_F(StepTest, MoveShiftsEverySegmentAndKeepsTheOldTailBehind) {
  Play("deathmatch", "large", 2);
  Lay(1, {{10, 10}, {9, 10}, {8, 10}}, "right");
  g.worms[1].heading = "up";
  g.MoveWorm(1);
  const Worm& w = g.worms[1];
  EXPECT_EQ(w.body[1], (Point{160, 144}));
  EXPECT_EQ(w.body[2], (Point{160, 160}));
  EXPECT_EQ(w.body[3], (Point{144, 160}));
  EXPECT_EQ(w.body[4], (Point{128, 160}));  // the old tail, painted over
  EXPECT_EQ(w.segmentDir[1], "up");
  EXPECT_EQ(w.segmentDir[2], "right");

  g.worms[1].heading = "";  // no direction: the head stays, the body still closes up
  g.MoveWorm(1);
  EXPECT_EQ(w.body[1], (Point{160, 144}));
  EXPECT_EQ(w.body[2], (Point{160, 144}));
}

TEST_F(StepTest, ShieldCountsDownAndRestsAtMinus11) {
  Play("deathmatch", "large", 2);
  g.worms[2].lives = 0;  // worm 1 alone on the board
  const std::map<int, int> after = {{1, 19}, {20, 0}, {30, -10}, {31, -11}, {45, -11}};
  for (int step = 1; step <= 45; ++step) {
    g.GameStep();
    if (after.count(step)) {
      EXPECT_EQ(g.worms[1].shield, after.at(step)) << "step " << step;
    }
  }
  EXPECT_EQ(g.worms[1].lives, 3);
}

TEST_F(StepTest, EatingScoresByFoodKindOnlyBelow66) {
  struct Case {
    int foodState, kind, length, growth, score, grown;
  };
  const Case cases[] = {
      {0, 0, 6, 0, 1, 6},   // plain food
      {2, 3, 6, 0, 3, 6},   // a fly is worth 3
      {2, 2, 20, 4, 2, 6},  // an ant 2
      {0, 0, 66, 0, 0, 0},  // at 66 a meal only makes the noise
      {2, 1, 60, 6, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length) + " kind " + std::to_string(c.kind));
    Play("deathmatch", "large", 2);
    Lay(1, {{10, 10}}, "right");
    g.worms[1].length = c.length;
    g.worms[1].growth = c.growth;
    g.worms[2].computerSteered = 1;
    g.worms[2].steerSteps = 9;
    g.worms[2].wandering = 1;
    g.match.foodState = static_cast<FoodState>(c.foodState);
    g.match.insect.kind = c.kind;
    g.match.foodX = 160;
    g.match.foodY = 160;
    g.EatAndGate(1);
    EXPECT_EQ(g.worms[1].score, c.score);
    EXPECT_EQ(g.worms[1].growth, c.growth + c.grown);
    EXPECT_EQ(g.match.foodState, 1);
    EXPECT_EQ(g.worms[2].steerSteps, 0);  // the computer looks for the next meal
    EXPECT_EQ(g.worms[2].wandering, 0);
  }
}

TEST_F(StepTest, InsectBetweenCellsCannotBeEaten) {
  Play("single", "normal", 1);
  Lay(1, {{10, 10}}, "right");
  g.match.foodState = kFoodInsect;
  g.match.insect.kind = 1;
  g.match.foodX = 164;
  g.match.foodY = 160;
  g.EatAndGate(1);
  EXPECT_EQ(g.match.foodState, 2);
  EXPECT_EQ(g.worms[1].score, 0);
}

TEST_F(StepTest, NormalGateOpensInTheWallTheDrawsChoose) {
  struct Case {
    std::deque<int> draws;  // side, wall, position (raw generator values)
    Cell a, b;
  };
  const Case cases[] = {
      {{0, 0, 4}, {0, 5}, {0, 6}},       // side 1, left wall, row 5
      {{0, 1, 25}, {39, 26}, {39, 27}},  // side 1, right wall, lowest row
      {{1, 0, 0}, {1, 0}, {2, 0}},       // side 2, top wall, column 1
      {{1, 1, 35}, {36, 28}, {37, 28}},  // side 2, bottom wall, column 36
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.col * 100 + c.a.row);
    Play("single", "normal", 1);
    g.worms[1].length = 60;
    g.worms[1].growth = 6;
    sim.world.random.script = c.draws;
    g.GrowOne(1);
    EXPECT_TRUE(sim.world.random.script.empty());
    EXPECT_EQ(g.match.gateCells[0], c.a);
    EXPECT_EQ(g.match.gateCells[1], c.b);
    EXPECT_GT(g.match.gateState, 0);
    EXPECT_EQ(g.match.foodX, -32);
    EXPECT_EQ(g.match.foodY, -32);
  }
}

TEST_F(StepTest, LargeGateIsDrawnAgainUntilOneCellIsFloor) {
  Play("deathmatch", "large", 2);
  for (int c = 10; c <= 11; ++c)
    for (int r = 10; r <= 11; ++r) g.largeGrid[c][r] = 3;
  g.largeGrid[21][21] = 2;
  g.worms[1].length = 60;
  g.worms[1].growth = 6;
  sim.world.random.script = {10, 10, 20, 20};
  g.GrowOne(1);
  EXPECT_TRUE(sim.world.random.script.empty());
  EXPECT_EQ(g.match.gateCells, (std::array<Cell, 4>{Cell{20, 20}, {21, 20}, {20, 21}, {21, 21}}));
  EXPECT_GT(g.match.gateState, 0);
}

TEST_F(StepTest, GateStaysShutInVrakkaAndOpensOnlyOnce) {
  Play("vrakka", "large", 2);
  g.worms[1].length = 60;
  g.worms[1].growth = 6;
  g.GrowOne(1);
  EXPECT_EQ(g.match.gateState, 0);

  Play("deathmatch", "large", 2);
  g.match.gateState = 17;
  g.match.foodX = 48;
  g.worms[1].length = 60;
  g.worms[1].growth = 6;
  g.GrowOne(1);
  EXPECT_EQ(sim.world.random.draws, 0);
  EXPECT_EQ(g.match.foodX, 48);
}

TEST_F(StepTest, GateTickCyclesFrom40AndPassesTheColourRound) {
  Play("deathmatch", "large", 2);
  g.match.gateState = 2;
  std::vector<int> turns;
  for (int i = 0; i < 3 * 39; ++i) {
    g.GateTick();
    ASSERT_GE(g.match.gateState, 2);
    ASSERT_LE(g.match.gateState, 40);
    if (g.match.gateState == 40) turns.push_back(g.match.gateTurn);
  }
  EXPECT_EQ(turns, (std::vector<int>{1, 2, 1}));
}

// The open gate's turn moves on with the redraws a step makes: its own tick, and the insect's
// repair of its old block; the gate is drawn back over that block before the insect.
TEST_F(StepTest, TheGateTurnsWithTheStepsOwnRedraws) {
  for (const bool insect : {false, true}) {
    Play("deathmatch", "large", 2);
    Lay(1, {{10, 10}, {9, 10}}, "right");
    Lay(2, {{10, 30}, {9, 30}}, "right");
    g.match.gateState = 30;
    g.match.gateCells = {Cell{40, 2}, Cell{41, 2}, Cell{40, 3}, Cell{41, 3}};
    if (insect) {
      g.match.foodState = kFoodInsect;
      g.match.foodX = g.match.foodY = 400;
      Insect& in = g.match.insect;
      in.kind = 1, in.moveChance = 0, in.pace = 10, in.moveDir = 0, in.facing = 1, in.wait = 9;
      in.lastX = in.lastY = 400;
    }
    sim.world.screen.Clear();
    g.GameStep();
    EXPECT_EQ(g.match.gateState, insect ? 28 : 29) << insect;
    if (!insect) continue;
    // Of the insect's redraw: nine cells, the gate's four, then the insect.
    const auto& ops = sim.world.screen.ops;
    ASSERT_GE(ops.size(), 14u);
    for (int i = 9; i < 13; ++i) EXPECT_EQ(ops[i].id, pic::kGate[0]) << i;
    EXPECT_EQ(ops[13].kind, DrawOp::PicturePart);
  }
}

TEST_F(StepTest, GrowthBeyondTheBodyIsUsedUpWithoutLengthening) {
  Play("vrakka", "large", 2);
  Lay(1, {{10, 10}}, "right");
  g.worms[1].length = 298;
  g.worms[1].growth = 30;
  g.worms[1].shield = 1000;  // crawl over itself freely
  g.worms[1].score = 5;
  for (int i = 0; i < 40; ++i) g.GameStep();
  EXPECT_EQ(g.worms[1].length, kMaxSegments);
  EXPECT_EQ(g.worms[1].growth, 0);
  EXPECT_EQ(g.worms[1].score, 5);
  EXPECT_EQ(g.worms[1].lives, 3);
  EXPECT_EQ(g.worms[2].lives, 3);
}

TEST_F(StepTest, SelfCollisionKillsUnshieldedWormsAndCostsAPointInMultiplayer) {
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    Play(count == 1 ? "single" : "deathmatch", "large", count);
    Lay(1, {{10, 10}, {11, 10}, {10, 10}}, "left");
    g.CheckCollisions(1);
    EXPECT_EQ(g.worms[1].lives, 2);
    EXPECT_EQ(g.worms[1].score, count == 1 ? 0 : -1);
    EXPECT_EQ(g.worms[1].length, 1);  // respawned

    Lay(1, {{10, 10}, {11, 10}, {10, 10}}, "left");
    g.worms[1].shield = 1;
    g.CheckCollisions(1);
    EXPECT_EQ(g.worms[1].lives, 2);
  }
}

TEST_F(StepTest, RunningIntoAnotherWormRewardsItsOwner) {
  struct Case {
    int ownerLives, flawless, praise;
  };
  for (const Case& c : {Case{3, 1, 0}, Case{2, 0, 1}}) {
    SCOPED_TRACE(c.ownerLives);
    Play("deathmatch", "large", 2);
    g.worms[2].lives = c.ownerLives;
    Lay(1, {{10, 10}, {9, 10}}, "right");
    Lay(2, {{10, 9}, {10, 10}, {10, 11}}, "up");
    g.CheckCollisions(1);
    EXPECT_EQ(g.worms[1].lives, 2);
    EXPECT_EQ(g.worms[2].lives, c.ownerLives);
    EXPECT_EQ(g.worms[2].score, 1);
    EXPECT_EQ(g.match.flawlessDue, c.flawless);
    EXPECT_EQ(g.match.praiseDue, c.praise);
  }
}

TEST_F(StepTest, HeadOnKillsBothAndEarnsPraise) {
  Play("deathmatch", "large", 2);
  Lay(1, {{10, 10}, {9, 10}}, "right");
  Lay(2, {{10, 10}, {11, 10}}, "left");
  g.CheckCollisions(1);
  EXPECT_EQ(g.worms[1].lives, 2);
  EXPECT_EQ(g.worms[2].lives, 2);
  EXPECT_EQ(g.match.praiseDue, 1);
  EXPECT_EQ(g.worms[2].body[1], (Point{400, 288}));  // both respawned
}

TEST_F(StepTest, CorpsesAreEatenAwayAndShieldsOrFreshWormsCollideWithNothing) {
  Play("vrakka", "large", 3);
  g.worms[2].lives = 0;
  Lay(1, {{10, 10}, {9, 10}}, "right");
  Lay(2, {{10, 9}, {10, 10}, {10, 11}}, "up");
  g.CheckCollisions(1);
  EXPECT_EQ(g.worms[1].lives, 3);
  EXPECT_EQ(g.worms[2].body[2], (Point{-20, -20}));

  Lay(3, {{20, 9}, {20, 10}}, "up");
  Lay(1, {{20, 10}, {19, 10}}, "right");
  g.worms[1].shield = 3;
  g.CheckCollisions(1);
  Lay(1, {{20, 10}}, "right");  // a worm of one segment has only its head
  g.CheckCollisions(1);
  EXPECT_EQ(g.worms[1].lives, 3);
  EXPECT_EQ(g.worms[3].score, 0);
}

TEST_F(StepTest, NormalWallKillsEvenShieldedWormsBarriersOnlyUnshielded) {
  struct Case {
    Cell head;
    int shield;
    bool dies;
  };
  const Case cases[] = {
      {{0, 5}, 5, true},    {{5, 0}, 5, true},    {{39, 5}, 5, true},
      {{5, 28}, 5, true},   {{38, 0}, 5, true},   {{39, 27}, 5, true},
      {{1, 1}, 0, false},   {{38, 27}, 0, false}, {{20, 20}, 0, true},  // a barrier (below)
      {{20, 20}, 1, false}, {{21, 20}, 0, true},  // a value of 9 is a barrier too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.head.col) + "," + std::to_string(c.head.row));
    Play("single", "normal", 1);
    g.normalGrid[20][20] = 4;
    g.normalGrid[21][20] = 9;
    Lay(1, {c.head}, "up");
    g.worms[1].shield = c.shield;
    g.CheckCollisions(1);
    EXPECT_EQ(g.worms[1].lives, c.dies ? 2 : 3);
  }
}

TEST_F(StepTest, LastLifeOnABarrierInTheWallIsLostOnce) {
  Play("single", "normal", 1);
  g.normalGrid[39][10] = 2;
  g.worms[1].lives = 1;
  Lay(1, {{39, 10}, {38, 10}, {37, 10}}, "right");
  g.CheckCollisions(1);
  EXPECT_EQ(g.worms[1].lives, 0);
  EXPECT_EQ(sim.world.hooks.Count("fatality"), 1);

  // A multiplayer worm on its last life running into two bodies at once: out once, not a
  // "finisher" at -1.
  Play("deathmatch", "large", 3);
  g.worms[1].lives = 1;
  Lay(1, {{10, 10}, {9, 10}}, "right");
  Lay(2, {{10, 9}, {10, 10}}, "up");
  Lay(3, {{11, 10}, {10, 10}}, "left");
  g.CheckCollisions(1);
  EXPECT_EQ(g.worms[1].lives, 0);
  EXPECT_EQ(g.worms[1].score, 0);
}

TEST_F(StepTest, LargeArenaWrapsInTheSameStep) {
  struct Case {
    Cell from;
    const char* heading;
    Point to;
  };
  const Case cases[] = {{{49, 10}, "right", {0, 160}},
                        {{0, 10}, "left", {784, 160}},
                        {{10, 0}, "up", {160, 544}},
                        {{10, 34}, "down", {160, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    Play("deathmatch", "large", 2);
    g.worms[2].lives = 0;
    Lay(1, {c.from}, c.heading);
    g.GameStep();
    EXPECT_EQ(g.worms[1].body[1], c.to);
    EXPECT_EQ(g.worms[1].lives, 3);
  }
}

TEST_F(StepTest, LargeBarrierKillsOnlyUnshieldedWorms) {
  for (int shield : {0, 2}) {
    Play("deathmatch", "large", 2);
    g.largeGrid[11][10] = 1;
    Lay(1, {{10, 10}}, "right");
    g.worms[1].shield = shield;
    g.GameStep();
    EXPECT_EQ(g.worms[1].lives, shield ? 3 : 2) << shield;
  }
}

TEST_F(StepTest, DeathInSinglePlayerClosesTheGateAndTheLastLifeLeavesACorpse) {
  Play("single", "normal", 1);
  g.match.gateState = 12;
  Lay(1, {{5, 5}, {4, 5}, {3, 5}}, "right");
  g.KillWorm(1);
  EXPECT_EQ(g.match.gateState, 0);
  EXPECT_EQ(g.worms[1].lives, 2);
  EXPECT_EQ(g.worms[1].length, 1);

  g.worms[1].lives = 1;
  Lay(1, {{5, 5}, {4, 5}, {3, 5}}, "right");
  g.KillWorm(1);
  EXPECT_EQ(g.worms[1].lives, 0);
  EXPECT_EQ(g.worms[1].length, 3);
  EXPECT_EQ(g.worms[1].body[1], (Point{80, 80}));
  EXPECT_EQ(sim.world.hooks.calls, (std::vector<std::string>{"fatality", "highscores"}));
}

TEST_F(StepTest, FoodAvoidsBarriersButNotWorms) {
  Play("single", "normal", 1);
  g.normalGrid[1][1] = 5;
  g.match.pass = 1;
  sim.world.random.script = {0, 0, 17, 13, 99};  // (1,1) is a barrier, then (18,14) under the worm
  g.PlaceFood();
  EXPECT_EQ(g.match.foodX, 18 * 16);
  EXPECT_EQ(g.match.foodY, 14 * 16);
  EXPECT_EQ(g.match.foodState, 0);

  Play("deathmatch", "large", 2);
  sim.world.random.script = {49, 34, 99};  // the large arena's food reaches column 49, row 34
  g.PlaceFood();
  EXPECT_EQ(g.match.foodX, 49 * 16);
  EXPECT_EQ(g.match.foodY, 34 * 16);
}

TEST_F(StepTest, InsectChanceGrowsWithThePass) {
  struct Case {
    int pass, n;
    bool insect;
  };
  const Case cases[] = {{1, 19, true}, {1, 20, false},  {2, 39, true}, {2, 40, false},
                        {5, 99, true}, {5, 100, false}, {6, 100, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pass " + std::to_string(c.pass) + " n " + std::to_string(c.n));
    Play("single", "normal", 1);
    g.match.pass = c.pass;
    sim.world.random.script = {4, 4, c.n - 1, 2, 1};  // cell, n, facing 3, ant
    g.PlaceFood();
    EXPECT_EQ(g.match.foodState, c.insect ? 2 : 0);
  }
  const Insect& in = g.match.insect;
  EXPECT_EQ(in.kind, 2);
  EXPECT_EQ(in.facing, 3);
  EXPECT_EQ(in.moveChance, 90);
  EXPECT_EQ(in.pace, 3);
  EXPECT_EQ(in.moveDir, 0);
  EXPECT_EQ(in.frame, 1);
  EXPECT_EQ(in.lastX, 80);
  EXPECT_EQ(in.lastY, 80);
}

TEST_F(StepTest, IdleInsectPicksAnOpenNeighbourAsTarget) {
  Play("single", "normal", 1);
  g.normalGrid[11][10] = 1;  // east is a barrier
  g.match.foodState = kFoodInsect;
  g.match.foodX = g.match.foodY = 160;
  Insect& in = g.match.insect;
  in.kind = 1, in.moveChance = 60, in.pace = 10, in.moveDir = 0, in.facing = 1;
  sim.world.random.script = {0, 6, 7, 1, 4};  // n 1; east refused; south-east taken; right; wait 5
  g.InsectStep();
  EXPECT_TRUE(sim.world.random.script.empty());
  EXPECT_EQ(in.moveDir, 8);
  EXPECT_EQ(in.targetX, 176);
  EXPECT_EQ(in.targetY, 176);
  EXPECT_TRUE(in.turnRight);
  EXPECT_EQ(in.wait, 5);
}

TEST_F(StepTest, InsectWithNoWayOutTurnsOnTheSpot) {
  Play("single", "normal", 1);
  g.match.foodState = kFoodInsect;
  g.match.foodX = g.match.foodY = 16;  // the corner cell: north and west leave the insects' field
  Insect& in = g.match.insect;
  in.kind = 2, in.moveChance = 90, in.pace = 3, in.moveDir = 0, in.facing = 1, in.wait = 0;
  in.turnRight = 0;
  sim.world.random.script = {0};
  for (int i = 0; i < 30; ++i) sim.world.random.script.push_back(i % 2 ? 2 : 4);  // west, north
  sim.world.random.script.push_back(0);                                           // the next wait
  g.InsectStep();
  EXPECT_TRUE(sim.world.random.script.empty());
  EXPECT_EQ(in.moveDir, 0);
  EXPECT_EQ(in.facing, 8);
  EXPECT_EQ(g.match.foodX, 16);
}

TEST_F(StepTest, WalkingInsectTurnsToItsWayThenCrossesInFourPixelSteps) {
  Play("single", "normal", 1);
  g.match.foodState = kFoodInsect;
  g.match.foodX = g.match.foodY = 160;
  Insect& in = g.match.insect;
  in.kind = 1, in.moveChance = 60, in.pace = 10;
  in.moveDir = 7, in.facing = 5, in.turnRight = 1, in.wait = 1;
  in.targetX = 176, in.targetY = 160;
  std::vector<int> xs{160};
  for (int i = 0; i < 5000 && in.moveDir != -1; ++i) {
    g.InsectStep();
    if (g.match.foodX != xs.back()) {
      EXPECT_EQ(in.facing, 7);  // it moves only once it faces its way
      xs.push_back(g.match.foodX);
    }
    EXPECT_EQ(g.match.foodY, 160);
  }
  EXPECT_EQ(xs, (std::vector<int>{160, 164, 168, 172, 176}));
  EXPECT_EQ(in.lastX, 176);
  g.InsectStep();
  EXPECT_NE(in.moveDir, -1);
}

TEST_F(StepTest, SinglePlayerWormInTheGateFinishesTheLevelOnlyAt66) {
  const std::string a = WriteLevel("a", LevelTextWith("normal"));
  const std::string b = WriteLevel("b", LevelTextWith("normal", {{{5, 5}, 3}}));
  for (int growth : {6, 5}) {
    SCOPED_TRACE(growth);
    Sim s;
    Game& game = s.game;
    s.Setup("single", "normal", 1, {a, b});
    game.match.levelIndex = 1;
    game.worms[1].lives = 3;
    game.match.gateState = 30;
    game.match.gateCells[0] = {0, 10};
    game.match.gateCells[1] = {0, 11};
    game.worms[1].Respawn("normal");
    game.worms[1].body[1] = {16, 160};
    game.worms[1].heading = "left";
    game.worms[1].length = 60;
    game.worms[1].growth = growth;
    game.worms[1].shield = 0;
    game.GameStep();
    if (growth == 6) {
      EXPECT_EQ(game.match.levelIndex, 2);
      EXPECT_EQ(game.normalGrid[5][5], 3);
      EXPECT_EQ(game.worms[1].body[1], (Point{288, 224}));
      EXPECT_EQ(game.worms[1].lives, 3);
      EXPECT_EQ(s.world.timers.log, (std::vector<std::string>{"kill 1", "set 1 50", "set 3 1000"}));
    } else {
      EXPECT_EQ(game.match.levelIndex, 1);
      EXPECT_EQ(game.worms[1].lives, 2);  // a total other than 66 dies in the hole
      EXPECT_EQ(game.match.gateState, 0);
    }
  }
}

TEST_F(StepTest, MultiplayerFinisherLeavesTheBoardWithItsPlace) {
  Play("deathmatch", "normal", 2);
  g.match.gateState = 30;
  g.match.gateCells[0] = {39, 3};
  g.match.gateCells[1] = {39, 4};
  Lay(2, {{38, 3}, {37, 3}}, "right");
  g.worms[2].length = 60;
  g.worms[2].growth = 6;
  g.GameStep();
  // In the wall cell, a check would have killed it again.
  EXPECT_EQ(g.worms[2].lives, -1);
  EXPECT_EQ(g.match.finishCount, 1);
  EXPECT_EQ(g.worms[2].score, 3);
  EXPECT_EQ(g.worms[2].wins, 1);
  EXPECT_EQ(g.worms[1].lives, 3);
  EXPECT_TRUE(sim.world.hooks.calls.empty());  // worm 1 plays on
}

TEST_F(StepTest, StepPlacesFoodOnlyWhereThereIsFood) {
  struct Case {
    const char* mode;
    int count, gate;
    bool placed;
  };
  const Case cases[] = {{"single", 1, 0, true},
                        {"single", 1, 20, false},  // no new food while the gate is open
                        {"deathmatch", 2, 20, true},
                        {"vrakka", 2, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " gate " + std::to_string(c.gate));
    Play(c.mode, c.count == 1 ? "normal" : "large", c.count);
    g.match.foodState = kFoodPlaceNew;
    g.match.gateState = c.gate;
    sim.world.random.script = {2, 2, 99};
    g.GameStep();
    EXPECT_EQ(g.match.foodState, c.placed ? 0 : 1);
    const int column = c.count == 1 ? 3 : 2;  // normal arena columns start at 1, large at 0
    EXPECT_EQ(g.match.foodX, c.placed ? column * 16 : -32);
  }
}

TEST_F(StepTest, VrakkaWormsGrowBySixEvery80Steps) {
  Play("vrakka", "large", 2);
  g.worms[1].growth = 0;
  g.worms[1].vrakkaTicks = 78;
  g.GameStep();
  EXPECT_EQ(g.worms[1].vrakkaTicks, 79);
  g.GameStep();
  EXPECT_EQ(g.worms[1].vrakkaTicks, 0);
  EXPECT_EQ(g.worms[1].growth, 6);
  EXPECT_EQ(sim.world.sound.played.back(), (PlayedCue{"sound\\worms\\eat1", false}));
}

TEST_F(StepTest, ResumedGameStartsPaused) {
  Play("saved", "normal", 1);
  g.settings.skill = "normal";
  g.GameStep();
  EXPECT_EQ(g.settings.mode, "single");
  EXPECT_EQ(sim.world.hooks.calls, (std::vector<std::string>{"pause"}));
  EXPECT_EQ(sim.world.system.sleeps, (std::vector<int>{1200}));
}

}  // namespace
}  // namespace gv::test
