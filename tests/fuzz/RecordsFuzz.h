// What the records' fuzz targets share: a headless game with a records store on the temporary
// folder, its disk without flushes, and the records' plain text as the file holds it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/records/RecordsStore.h"
#include "game/records/RecordsText.h"
#include "platform/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace gv::fuzz {

// The system's calls, without the flushes to the disk: a temporary folder needs no durability and
// the fuzzer's speed would go to the disk.
class QuickDisk : public RecordsDisk {
 public:
  int Fsync(int) override { return 0; }
};

// The game, its random numbers seeded with `seed`, and its records store on the temporary folder,
// which holds the sound folder the store looks for.
struct RecordsWorld {
  Headless h;
  QuickDisk disk;
  RecordsStore store{h.platform, TempFolder()};
  explicit RecordsWorld(uint32_t seed) {
    store.UseDisk(disk);
    h.random.Seed(seed);
    std::filesystem::create_directories(TempFolder() + "/sound/computer");
  }
};

// Worm 1 alive in a game to save: `length` segments heading left on row 14, its score, level and
// pass.
inline void PlaceWormToSave(Game& game, int length, int score, int levelIndex, int pass) {
  Worm& w = game.worms[1];
  w.lives = 2;
  w.heading = "left";
  w.length = length;
  for (int i = 1; i <= length; ++i) {
    w.body[i] = {320 + 16 * i, 224};
    w.segmentDir[i] = "left";
  }
  w.score = score;
  game.match.levelIndex = levelIndex;
  game.match.pass = pass;
}

// The records' plain text straight from the file.
inline std::string RecordsOnDisk(RecordsStore& store) {
  const auto bytes = ReadBinaryFile(store.RecordsFile());
  if (!bytes) Broken("the records file is gone");
  return records::Unscramble(*bytes);
}

}  // namespace gv::fuzz
