// The boss key's saved game: whatever the records' text, the record under the player's name reads
// within its bounds or not at all, and a game resumed from it (as the Main Menu resumes one) plays
// 200 steps, with keys and clock ticks, keeping its worm inside the body's room.
#include <cstdint>
#include <memory>
#include <string>

#include "game/records/RecordsService.h"
#include "game/records/RecordsText.h"
#include "game/records/SavedGame.h"
#include "platform/KeyCodes.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace gv;
using fuzz::Broken;

constexpr const char* kPlayer = "Fuzzer";

void CheckWorm(const Game& game) {
  const Worm& w = game.worms[1];
  if (w.length < 0 || w.length > kMaxSegments) Broken("worm length outside the body");
  if (game.match.levelIndex < 0 || game.match.levelIndex > game.settings.levelCount)
    Broken("level index outside the sequence");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterTempFolder();
  fuzz::CopyStandardLevels();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  SavedGameRecord rec;
  const SavedGameLookup found = ReadSavedGame(text, kPlayer, rec);
  const std::string rest = RemoveSavedGame(text, kPlayer);
  // Lines longer than the reader's room come back as several lines.
  if (rest.size() > text.size() + text.size() / records::kLineRoom + 1)
    Broken("removing a record added to the text");
  if (found != SavedGameLookup::Found) return 0;
  if (rec.length < 1 || rec.length > kMaxSegments ||
      rec.body.size() != static_cast<size_t>(rec.length - 1) ||
      rec.segmentDir.size() != rec.body.size())
    Broken("a record read outside its bounds");
  SavedGameRecord again;
  if (ReadSavedGame(rest, kPlayer, again) == SavedGameLookup::Found &&
      rest.find(kPlayer) == std::string::npos)
    Broken("a record found under a name that is not there");

  // The game keeps more than a stack's worth: on the heap.
  auto h = std::make_unique<fuzz::Headless>();
  Game& game = h->game;
  // The keys pressed follow the input, so that the fuzzer can steer.
  uint32_t seed = 2166136261u;
  for (size_t i = 0; i < size; ++i) seed = (seed ^ data[i]) * 16777619u;
  h->random.Seed(seed);
  static const int kKeys[] = {vk::kLeft, vk::kRight, vk::kUp, vk::kDown, vk::kSpace};
  try {
    // As the Main Menu resumes a game.
    RecordsService::SetUpResume(game.settings);
    for (int i = 1; i <= 4; ++i) game.worms[i].number = i;
    ApplySavedGame(game, rec);
    game.SetPassSprites();
    game.match.round = 0;
    game.settings.wormCount = 1;
    game.StartLevel();
    game.StartGameTimers();
    CheckWorm(game);
    for (int step = 0; step < 200; ++step) {
      if (h->random.Next() % 4 == 0) game.OnKeyDown(kKeys[h->random.Next() % 5]);
      game.OnTimer(1);
      if (step % 20 == 19) game.OnTimer(3);
      CheckWorm(game);
    }
  } catch (const ProcessExit&) {
    // The game ended the program (a level it could not find, the exit routine): a normal end.
  }
  return 0;
}
