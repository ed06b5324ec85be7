// Level file text: whatever the bytes, the parse ends, keeps to its count and clamps every value.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/sim/LevelFiles.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = gv::DecodeText(std::string(reinterpret_cast<const char*>(data), size));
  for (const int count : {39 * 29, 50 * 37}) {
    const gv::LevelText level = gv::ParseLevelText(text, count);
    if (level.arenaWord.size() > 99 || static_cast<int>(level.values.size()) > count) std::abort();
    for (const int v : level.values)
      if (v < 0 || v > 9) std::abort();
  }
  return 0;
}
