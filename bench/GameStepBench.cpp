// Time per game step: one worm in the normal arena, four worms in the large arena.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/shell/WiredGame.h"
#include "game/sim/Game.h"
#include "game/sim/NullHooks.h"
#include "platform/NullPlatform.h"

namespace gv {
namespace {

struct Bench {
  NullServices services;
  NullHooks hooks;
  WiredGame wired{services.Platform_(), hooks};
  Game& game = wired.game;
  long step = 0;

  Bench(const std::string& mode, const std::string& arena, int worms) {
    services.random.Seed(12345);
    GameSettings& s = game.settings;
    s.mode = mode;
    s.arenaSize = arena;
    s.wormCount = worms;
    s.lives = 3;
    s.skill = "normal";
    // A few barriers, so food placement and the insects have something to walk round.
    for (int c = 2; c < 30; c += 7) {
      game.normalGrid[c][3] = 1;
      game.largeGrid[c][3] = 2;
    }
    for (int w = 1; w <= worms; ++w) {
      game.worms[w].lives = 3;
      game.worms[w].Respawn(arena);
    }
    game.match.foodState = kFoodPlaceNew;
    for (int i = 0; i < 40; ++i) Step();  // grow to the full six segments first
  }

  // Every worm runs round its own small square, shielded, at a steady length: the step does the
  // same work each time, with food, insects and eating coming by as they will.
  void Step() {
    static const char* const kSides[4] = {"right", "down", "left", "up"};
    const char* heading = kSides[(step / 5) % 4];
    for (int w = 1; w <= game.settings.wormCount; ++w) {
      Worm& worm = game.worms[w];
      worm.heading = heading;
      worm.shield = 20;
      if (step >= 10) worm.growth = 0;
    }
    game.GameStep();
    ++step;
  }
};

void BM_GameStepOneWormNormalArena(benchmark::State& state) {
  Bench bench("single", "normal", 1);
  for (auto _ : state) bench.Step();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("time per step");
}
BENCHMARK(BM_GameStepOneWormNormalArena);

void BM_GameStepFourWormsLargeArena(benchmark::State& state) {
  Bench bench("deathmatch", "large", 4);
  for (auto _ : state) bench.Step();
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("time per step");
}
BENCHMARK(BM_GameStepFourWormsLargeArena);

}  // namespace
}  // namespace gv
