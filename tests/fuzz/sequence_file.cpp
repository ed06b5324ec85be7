// The custom level sequence file: whatever its bytes, the game reads it into one name a line (or
// refuses it with a message), never lets a name lead out of the levels folder, and starts each of
// the first levels it names or stops with its message.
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

// "levels/NAME", taken apart lexically, never climbs above "levels".
bool LexicallyInside(const std::string& name) {
  const std::string native = NativePath(name);
  if (!native.empty() && native[0] == '/') return false;
  int depth = 0;
  for (const auto& part : std::filesystem::path("levels/" + native)) {
    if (part == "..")
      --depth;
    else if (part != "." && !part.empty())
      ++depth;
    if (depth < 1) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterTempFolder();
  fuzz::CopyStandardLevels();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!WriteBinaryFile("custom.txt", bytes)) Broken("cannot write the sequence file");
  auto h = std::make_unique<fuzz::Headless>();
  Game& game = h->game;
  CheckedVector<std::string> levels(1);
  int count = -7;
  const bool read = game.ReadSequenceFile("custom.txt", levels, count);
  if (!read) {
    if (h->ui.boxes != 1 || count != -7 || levels.Count() != 1) Broken("a refusal changed things");
    return 0;
  }
  if (h->ui.boxes != 0 || count < 1 || levels.Count() != count + 1) Broken("the level count");
  bool anyName = false;
  for (int i = 1; i <= count; ++i) {
    const std::string& name = levels[i];
    if (name.size() > 199 || name.find('\n') != std::string::npos) Broken("a name of two lines");
    anyName = anyName || !name.empty();
    if (StaysInLevelsFolder(name) && !LexicallyInside(name)) Broken("a name leads outside");
  }
  if (!anyName) Broken("a sequence without names");

  // The first levels it names, started as a single-player game starts them.
  game.settings.mode = "single";
  game.settings.arenaSize = "normal";
  game.settings.wormCount = 1;
  game.settings.levelSequence = "custom";
  game.settings.levels = levels;
  game.settings.levelCount = count;
  for (int i = 1; i <= count && i <= 4; ++i) {
    game.match.levelIndex = i - 1;
    h->ui.boxes = 0;
    try {
      game.StartLevel();
      if (game.match.levelIndex != i) Broken("the level start went elsewhere");
      game.OnTimer(1);
    } catch (const ProcessExit&) {
      // A level that is not there (or not a level of this arena) ends the program, as it says.
      if (h->ui.boxes != 1) Broken("the program ended without its message");
    }
  }
  return 0;
}
