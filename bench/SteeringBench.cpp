// What the computer players cost: game steps of a four-computer deathmatch in the large arena, and
// the steering calls alone with long worms about.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/shell/WiredGame.h"
#include "game/sim/Game.h"
#include "game/sim/NullHooks.h"
#include "platform/NullPlatform.h"
#include "platform/TextFile.h"

namespace {

using namespace gv;

// A large level of our own in a folder of its own, entered for the length of one benchmark: rounds
// end during the run and load the level again.
class LevelFolder {
 public:
  LevelFolder() : old_(std::filesystem::current_path()) {
    char pattern[] = "/tmp/gv_steering_bench_XXXXXX";
    dir_ = mkdtemp(pattern);
    std::filesystem::create_directories(dir_ / "levels");
    std::string text = "large\n";
    for (int c = 0; c < kLargeCols; ++c)
      for (int r = 0; r < kLargeRows; ++r) {
        // A few walls across the field, with gaps, and the rows off the field left open.
        const bool barrier = (c % 12 == 6 && r % 9 != 4 && r < 35) || (r == 17 && c % 10 == 3);
        text += barrier ? "3 " : "0 ";
      }
    WriteTextFile((dir_ / "levels" / "bench.gor").string(), text + "\n");
    std::filesystem::current_path(dir_);
  }
  ~LevelFolder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path old_, dir_;
};

struct Match {
  NullServices services;
  NullHooks hooks;
  std::unique_ptr<WiredGame> wired;
  Game* game = nullptr;

  Match() {
    services.random.Seed(1);
    wired = std::make_unique<WiredGame>(services.Platform_(), hooks);
    game = &wired->game;
    GameSettings& s = game->settings;
    s.skill = "hard";
    s.arenaSize = "large";
    s.mode = "deathmatch";
    s.wormCount = 4;
    s.lives = 3;
    s.rounds = 2;
    s.levels.Resize(2);
    s.levels[1] = "bench";
    s.levelCount = 1;
    for (int w = 1; w <= 4; ++w) s.computer[w] = game->worms[w].computerSteered = 1;
  }
};

void BM_DeathmatchStepFourComputerWorms(benchmark::State& state) {
  LevelFolder folder;
  Match m;
  m.game->NewGame();
  for (auto _ : state) m.game->OnTimer(Game::kStepTimer);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeathmatchStepFourComputerWorms);

// Four worms of `length` segments, each in a ring of its own, steered once each.
void BM_SteerFourLongWorms(benchmark::State& state) {
  Match m;
  Game& g = *m.game;
  const int length = static_cast<int>(state.range(0));
  for (int w = 1; w <= 4; ++w) {
    Worm& worm = g.worms[w];
    worm.lives = 3;
    worm.length = length;
    worm.heading = "right";
    // Back and forth in rows of 20 within the worm's own quarter of the arena.
    const int left = (w - 1) % 2 * 25, top = (w - 1) / 2 * 17;
    for (int i = 1; i <= length; ++i) {
      const int k = i - 1, row = k / 20, col = row % 2 ? 19 - k % 20 : k % 20;
      worm.body[i] = {kCell * (left + 2 + col), kCell * (top + 1 + row % 16)};
    }
  }
  g.match.foodX = kCell * 25;
  g.match.foodY = kCell * 17;
  for (auto _ : state) {
    for (int w = 1; w <= 4; ++w) {
      g.worms[w].heading = "right";
      m.wired->computer.SteerWorm(w);
    }
    benchmark::DoNotOptimize(g.worms[4].heading);
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_SteerFourLongWorms)->Arg(6)->Arg(72)->Arg(300);

}  // namespace
