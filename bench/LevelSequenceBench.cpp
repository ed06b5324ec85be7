// Time to read a custom level sequence of 100,000 names: the reading must stay linear in the
// number of lines (well under a second for this one).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/shell/WiredGame.h"
#include "game/sim/Game.h"
#include "game/sim/NullHooks.h"
#include "platform/NullPlatform.h"
#include "platform/TextFile.h"

namespace gv {
namespace {

void BM_ReadSequenceFile100000Lines(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("gv-bench-sequence-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "MyLevels.txt").string();
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "lev" + std::to_string(1 + i % 9) + "\n";
  if (!WriteTextFile(file, text)) state.SkipWithError("cannot write the sequence file");

  NullServices services;
  NullHooks hooks;
  WiredGame wired{services.Platform_(), hooks};
  Game& game = wired.game;
  for (auto _ : state) {
    CheckedVector<std::string> levels;
    int count = 0;
    if (!game.ReadSequenceFile(file, levels, count) || count != 100000)
      state.SkipWithError("the sequence did not read back");
    benchmark::DoNotOptimize(levels);
  }
  state.SetLabel("time per 100,000-line sequence file");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadSequenceFile100000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gv
