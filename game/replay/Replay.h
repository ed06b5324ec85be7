// A recorded game: how it began, the levels it played, every door the rules were called through
// (keys, timers and the answers of the windows they opened, in order) and a state hash every 20
// steps. The file is small and binary; one bounded reader takes it from anyone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/sim/Game.h"

namespace gv::replay {

// A step is one timer the rules ran outside any window of theirs (a game step or a clock tick).
constexpr int kHashEvery = 20;
constexpr size_t kMaxReplayBytes = 8 * 1024 * 1024;
constexpr uint32_t kMaxSteps = 20'000'000;  // a week of play on "hard"
constexpr int kMaxLevels = 1000;            // names in the level sequence
constexpr int kMaxLevelFiles = 200;         // distinct level files kept in one replay
constexpr int kMaxDepth = 32;               // windows opened inside windows
constexpr size_t kMaxNameBytes = 64;        // a worm's name

// What the new game found that its reset keeps, and the generator it started from.
struct ReplayStart {
  GameSettings settings;
  uint32_t seed = 0;
  int pass = 1, bonusMode = 0;
  int hours = 0, minutes = 0, seconds = 0, bannerStep = 0;
  int gameOverCountdown = Game::kDemoDelay;
  int cheeseX = 0, cheeseY = 0;
  std::array<int, 5> computerSteered{};
  std::array<std::string, 5> wormName;
};

// The header the list of replays shows.
struct ReplayInfo {
  std::string version;          // the game's version that recorded it ("1.35")
  int64_t date = 0;             // seconds since the epoch, when the game ended
  std::string kind;             // "single", "match", "network", "practice"
  std::array<int, 5> scores{};  // [1..4], as the game ended
  uint32_t steps = 0;
};

// One door of the rules, as the stream holds it: a door opened with its argument, the last one
// closed with its answer, or `count` plain steps (a step timer with nothing inside) in a row.
struct Event {
  enum Op : uint8_t { kEnter, kLeave, kSteps } op = kEnter;
  Door door = Door::kKey;
  int32_t value = 0;   // the argument of kEnter, the answer of kLeave
  uint32_t count = 0;  // kSteps: how many
};

struct LevelEntry {
  std::string text;
  bool standard = false;  // a shipped level, kept as its hash (the text is found by it)
  uint64_t hash = 0;      // of the text's bytes
};

struct Replay {
  ReplayInfo info;
  ReplayStart start;
  std::map<std::string, LevelEntry> levels;
  std::vector<Event> events;
  std::vector<uint32_t> hashes;  // after steps 20, 40, ...
};

// The standard levels a replay keeps by hash: "lev1".."lev9", "dm1".."dm4".
bool IsStandardLevelName(const std::string& name);
uint64_t TextHash(const std::string& text);

// The state hash the replay checks: the network match's, without its step clock.
uint32_t ReplayHash(const Game& game);

// Sets `game` up as a recorded game began: the settings and the values its reset keeps, every
// other value fresh, the generator at the seed. Recording does the same to the live game.
ReplayStart CaptureStart(const Game& game);
void ApplyStart(Game& game, const ReplayStart& start);

// The file's bytes. Standard levels for which `shipped(name, text)` says true are kept by hash.
std::string EncodeReplay(
    const Replay& replay,
    const std::function<bool(const std::string&, const std::string&)>& shipped);

// Reads a replay from anyone: every size, count and value is checked, each level text as the level
// reader reads it, the stream's doors must nest and its steps and hashes agree with the header.
// Standard levels kept by hash get their text from `findStandard(name, hash)`; nothing is read or
// written by a path from the file. False with `error` for the player.
bool DecodeReplay(
    const std::string& bytes, Replay& replay, std::string& error,
    const std::function<std::optional<std::string>(const std::string&, uint64_t)>& findStandard);

}  // namespace gv::replay
