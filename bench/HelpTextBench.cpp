// Time to turn the largest help text the game takes (1 MB) into the Help field's text, for one
// line without a line feed and for short lines: the split must stay linear in the text's size
// (a few milliseconds for either).
#include <benchmark/benchmark.h>

#include <string>

#include "game/dialogs/HelpDlg.h"

namespace gv {
namespace {

void BM_HelpTextOfOneMegabyte(benchmark::State& state) {
  std::string file;
  if (state.range(0) == 0) {
    file.assign(CHelpDlg::kMaxFileBytes, 'x');
  } else {
    while (file.size() + 60 <= CHelpDlg::kMaxFileBytes) file += std::string(59, 'x') + "\n";
  }
  for (auto _ : state) benchmark::DoNotOptimize(CHelpDlg::BuildText(file));
  state.SetLabel(state.range(0) == 0 ? "1 MB, one line" : "1 MB of 60-character lines");
}
BENCHMARK(BM_HelpTextOfOneMegabyte)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gv
