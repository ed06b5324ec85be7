// A replay file from anyone: whatever its bytes, the reader takes it or refuses it with a reason;
// what it takes encodes to a file it reads back the same, and plays for a few hundred steps on a
// headless game without breaking it (it ends, goes another way, or plays on).
#include <cstdint>
#include <string>

#include "game/shell/HeadlessReplay.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace gv;
using namespace gv::replay;
using fuzz::Broken;

const std::string kData = std::string(GV_SOURCE_DIR) + "/data/";

std::optional<std::string> Find(const std::string& name, uint64_t hash) {
  return ShippedLevel(kData, name, hash);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterTempFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Replay replay;
  std::string error;
  if (!DecodeReplay(bytes, replay, error, Find)) {
    if (error.empty()) Broken("a replay refused without a reason");
    return 0;
  }
  // Kept by text, every level: the file reads back as it was taken.
  const std::string again = EncodeReplay(replay, nullptr);
  Replay back;
  if (!DecodeReplay(again, back, error, Find)) Broken("a replay read does not read back");
  if (back.info.steps != replay.info.steps || back.events.size() != replay.events.size() ||
      back.hashes != replay.hashes || back.levels.size() != replay.levels.size())
    Broken("a replay reads back otherwise");

  HeadlessGame h;
  ReplayPlayer player(h.game(), replay);
  ReplayPlayer::State state = player.Begin();
  for (int step = 0; step < 300 && state == ReplayPlayer::State::kPlaying; ++step)
    state = player.Step();
  if (state == ReplayPlayer::State::kFailed && player.Error().empty())
    Broken("a replay stopped without a reason");
  if (player.StepsRun() > replay.info.steps) Broken("more steps played than the replay holds");
  for (int w = 1; w <= 4; ++w)
    if (h.game().worms[w].length < 0 || h.game().worms[w].length > kMaxSegments)
      Broken("worm length outside the body");
  return 0;
}
