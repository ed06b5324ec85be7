// The level file through the game's own loading path: whatever its bytes, a level of either arena
// loads with every cell within 0..9 as the text reads (or ends the program with its message), and
// the game plays on it for a few dozen steps.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/sim/LevelFiles.h"
#include "platform/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace gv;
using fuzz::Broken;

template <typename Grid>
void CheckGrid(const Grid& grid, const std::vector<int>& values, int c0, int r0, int rows) {
  for (const auto& column : grid)
    for (int v : column)
      if (v < 0 || v > 9) Broken("a cell value outside 0..9");
  for (size_t k = 0; k < values.size(); ++k)
    if (grid[c0 + k / rows][r0 + k % rows] != values[k]) Broken("a cell not as the file says");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterTempFolder();
  std::filesystem::create_directories("levels");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!WriteBinaryFile("levels/fuzz.gor", bytes)) Broken("cannot write the level file");
  for (const char* arena : {"normal", "large"}) {
    auto h = std::make_unique<fuzz::Headless>();
    Game& game = h->game;
    const bool large = std::string(arena) == "large";
    game.settings.arenaSize = arena;
    game.settings.mode = large ? "deathmatch" : "single";
    game.settings.wormCount = large ? 4 : 1;
    game.settings.lives = 3;
    game.settings.rounds = 2;
    game.settings.levels.Resize(2);
    game.settings.levels[1] = "fuzz";
    game.settings.levelCount = 1;
    if (large)
      for (int w = 2; w <= 4; ++w) game.settings.computer[w] = game.worms[w].computerSteered = 1;
    const LevelText level =
        ParseLevelText(DecodeText(bytes), large ? kLargeCols * kLargeRows : 39 * 29);
    try {
      game.NewGame();
    } catch (const ProcessExit&) {
      if (level.arenaWord == arena || h->ui.boxes != 1) Broken("a level refused without cause");
      continue;
    }
    if (level.arenaWord != arena) Broken("a level of the other arena was loaded");
    if (large)
      CheckGrid(game.largeGrid, level.values, 0, 0, kLargeRows);
    else
      CheckGrid(game.normalGrid, level.values, 1, 1, 29);
    try {
      for (int step = 0; step < 40; ++step) {
        game.OnTimer(1);
        for (int w = 1; w <= 4; ++w)
          if (game.worms[w].length < 0 || game.worms[w].length > kMaxSegments)
            Broken("worm length outside the body");
      }
    } catch (const ProcessExit&) {
    }
  }
  return 0;
}
