// make_fuzz_seeds: writes the seed inputs of the records fuzz targets with the game's own code:
// records files with highscores and saved games (scrambled, as on disk) for records_file, and the
// plain records text with saved games of real play for saved_game; and each kind of network
// message, as the game writes it, for net_message.
//
//   make_fuzz_seeds GAME_FOLDER CORPUS_FOLDER
//       plays the demo on the standard levels of GAME_FOLDER (its levels/ folder) and writes
//       CORPUS_FOLDER/records_file/*, CORPUS_FOLDER/saved_game/* and CORPUS_FOLDER/net_message/*
//
// Exit code 0 on success, 1 when a file cannot be written or a level read, 2 on bad arguments.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/net/NetMessages.h"
#include "game/records/RecordsText.h"
#include "game/records/SavedGame.h"
#include "game/shell/WiredGame.h"
#include "game/sim/HighscoreTable.h"
#include "game/sim/LevelFiles.h"
#include "game/sim/NullHooks.h"
#include "platform/NullPlatform.h"
#include "platform/TextFile.h"

namespace {

using namespace gv;

constexpr const char* kPlayer = "Fuzzer";

// Saved games of the demo worm on level `level` after `steps` steps, as a human game's record.
std::string PlayedRecord(int level, int steps, const std::string& name) {
  NullServices services;
  services.random.Seed(static_cast<uint32_t>(level * 7919 + steps));
  NullHooks hooks;
  auto wired = std::make_unique<WiredGame>(services.Platform_(), hooks);
  Game& g = wired->game;
  g.settings.skill = level % 3 == 0 ? "hard" : level % 3 == 1 ? "easy" : "normal";
  g.settings.arenaSize = "normal";
  g.settings.mode = "single";
  g.settings.wormCount = 1;
  UseStandardLevels(g.settings);
  g.match.levelIndex = level;
  wired->computer.StartDemo();
  for (int s = 0; s < steps && g.worms[1].lives > 0; ++s) {
    g.OnTimer(Game::kStepTimer);
    if (s % 20 == 19) g.OnTimer(Game::kClockTimer);
  }
  g.settings.mode = "single";
  if (g.worms[1].lives <= 0) g.worms[1].lives = 1;
  g.worms[1].computerSteered = 0;
  return SavedGameText(g, name);
}

HighscoreTable Table(const char* first, const char* message, int top) {
  HighscoreTable t;
  t.name1 = first;
  t.message = message;
  t.name2 = "Runner Up";
  t.name3 = "Third";
  t.score1 = top;
  t.score2 = top / 2;
  t.score3 = top / 3;
  return t;
}

// Records with a table in every skill, some play time and counters.
std::string RecordsWithTables() {
  std::string text = records::FreshRecordsText();
  text = records::RewriteGameCounters(text, 12, 3);
  text = records::AddPlayTimeText(text, 2, 45, 30);
  text = records::RewriteSkillBlock(text, "easy", Table("Ann", "too easy", 900));
  text = records::RewriteSkillBlock(text, "normal", Table("Bob", "just right\twith a tab", 4200));
  text = records::RewriteSkillBlock(text, "hard",
                                    Table("\xDC"
                                          "lla",
                                          "UTF-8 \xC3\xA9t\xC3\xA9", 77));
  return text;
}

bool Put(const std::filesystem::path& file, const std::string& bytes) {
  if (WriteBinaryFile(file.string(), bytes)) return true;
  std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", file.c_str());
  return false;
}

// One message of each kind; the start carries lev1 as the game folder has it.
bool NetMessageSeeds(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  using namespace gv::net;
  std::vector<std::pair<std::string, Message>> seeds;
  Message m;
  m.type = MsgType::Hello;
  m.text = kNetVersion;
  m.name = "Guest";
  seeds.emplace_back("hello", m);
  m = {};
  m.type = MsgType::Refuse;
  m.text = "The game is full.";
  seeds.emplace_back("refuse", m);
  m = {};
  m.type = MsgType::Lobby;
  m.slot = 2;
  m.number = 2;
  m.slots[1] = {SlotKind::Host, "Host"};
  m.slots[2] = {SlotKind::Client, "Guest"};
  seeds.emplace_back("lobby", m);
  Message start;
  start.type = MsgType::Start;
  GameSettings& s = start.start.settings;
  s.arenaSize = kArenaNormal;
  s.wormCount = 2;
  s.levelCount = 1;
  s.levels.Resize(2);
  s.levels[1] = "lev1";
  const auto lev1 = ReadTextFile("levels/lev1.gor");
  if (!lev1) return false;
  start.start.levelTexts["lev1"] = *lev1;
  start.start.yourSlot = 2;
  start.start.slots = m.slots;
  seeds.emplace_back("start", start);
  m = {};
  m.type = MsgType::Steps;  // a client's keys of three steps and a hash
  m.ack = 20;
  m.frame = 19;
  m.worms = 0b0010;
  m.steps.resize(3);
  m.steps[1][2] = {Dir::Up, Dir::Left};
  m.hashes = {{19, 0x1234567890abcdefull}};
  seeds.emplace_back("steps", m);
  m = {};
  m.type = MsgType::Steps;  // the host's: the other worms' keys of two steps
  m.ack = 22;
  m.frame = 20;
  m.worms = 0b1101;
  m.steps.resize(2);
  m.steps[0][1] = {Dir::Down};
  m.steps[1][4] = {Dir::Up, Dir::Right, Dir::Down, Dir::Left};
  seeds.emplace_back("steps_relayed", m);
  m = {};
  m.type = MsgType::Leave;
  m.slot = 2;
  m.frame = 40;
  seeds.emplace_back("leave", m);
  m = {};
  m.type = MsgType::Ping;
  m.number = 77;
  seeds.emplace_back("ping", m);
  bool ok = true;
  for (const auto& [name, message] : seeds) {
    const std::vector<uint8_t> bytes = Encode(message);
    ok &= Put(folder / name, std::string(bytes.begin(), bytes.end()));
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds GAME_FOLDER CORPUS_FOLDER\n");
    return 2;
  }
  const std::filesystem::path corpus = std::filesystem::absolute(argv[2]);
  if (chdir(argv[1]) != 0) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot enter the game folder \"%s\"\n", argv[1]);
    return 1;
  }
  CheckedVectorExit() = [](int code) { throw ProcessExit{code}; };
  std::filesystem::create_directories(corpus / "records_file");
  std::filesystem::create_directories(corpus / "saved_game");

  std::vector<std::string> saves;
  try {
    saves = {PlayedRecord(1, 40, kPlayer), PlayedRecord(3, 400, kPlayer),
             PlayedRecord(6, 900, kPlayer), PlayedRecord(2, 150, "Other Player")};
  } catch (const ProcessExit&) {
    std::fprintf(stderr, "make_fuzz_seeds: the game stopped (a level missing?)\n");
    return 1;
  }
  const std::string tables = RecordsWithTables();
  CRandom random;
  random.Seed(15);
  bool ok = true;
  // records_file: as on disk.
  ok &= Put(corpus / "records_file" / "fresh",
            records::Scramble(records::FreshRecordsText(), random));
  ok &= Put(corpus / "records_file" / "tables_and_saves",
            records::Scramble(
                records::WithClosedLines(records::WithClosedLines(tables) + saves[3]) + saves[0],
                random));
  std::string damaged = saves[1];
  damaged.resize(damaged.size() / 2);
  ok &= Put(corpus / "records_file" / "damaged_save",
            records::Scramble(records::WithClosedLines(tables) + damaged + "\nnot a number\nEND",
                              random));
  // saved_game: the plain text the resume reads.
  for (size_t i = 0; i < 3; ++i)
    ok &= Put(corpus / "saved_game" / ("played_" + std::to_string(i + 1)),
              records::WithClosedLines(tables) + saves[i]);
  ok &= Put(corpus / "saved_game" / "two_names",
            records::WithClosedLines(records::WithClosedLines(tables) + saves[3]) + saves[0]);
  ok &= NetMessageSeeds(corpus / "net_message");
  return ok ? 0 : 1;
}
