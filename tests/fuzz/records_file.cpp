// The records file: whatever its bytes, unscrambling and every reader end, and every operation of
// the records store on a temporary game folder leaves exactly the text its rule makes of the text
// before (play time, game counters, a skill block, a highscore, a saved game and its resume),
// without a single failure box.
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/records/Highscores.h"
#include "game/records/RecordsStore.h"
#include "game/records/RecordsText.h"
#include "game/records/SavedGame.h"
#include "platform/TextFile.h"
#include "tests/fuzz/RecordsFuzz.h"

namespace {

using namespace gv;
using fuzz::Broken;

constexpr const char* kPlayer = "Fuzzer";

struct Answers : RecordsDialogs {
  std::string RunNameEntry() override { return "Challenger"; }
  std::string RunTopMessage() override { return "first!"; }
};

struct World : fuzz::RecordsWorld {
  Answers answers;
  World() : RecordsWorld(15) {
    Game& g = h.game;
    g.settings.mode = "single";
    g.settings.skill = "normal";
    fuzz::PlaceWormToSave(g, 4, 1234, 3, 2);
  }
};

std::string OnDisk(World& w) { return fuzz::RecordsOnDisk(w.store); }

void ExpectOnDisk(World& w, const std::string& expected, const char* operation) {
  if (w.h.ui.boxes != 0) {
    std::fprintf(stderr, "%s: %s\n", w.h.ui.lastCaption.c_str(), w.h.ui.lastText.c_str());
    Broken(operation);
  }
  if (OnDisk(w) != expected) Broken(operation);
  struct stat st {};
  if (::stat(w.store.WorkingCopyFile().c_str(), &st) == 0) Broken("a working copy was left");
}

void CheckLines(std::string_view text) {
  records::LineReader r(text);
  std::string line;
  size_t lines = 0;
  while (r.ReadLine(line)) {
    if (line.size() > records::kLineRoom || line.find('\n') != std::string::npos)
      Broken("a line longer than its room");
    if (++lines > text.size() + 1) Broken("the line reader does not end");
  }
}

// Every saved-game record after "saves" ends in "END" (one that does not holds whatever follows
// it).
bool EveryRecordEnds(std::string_view text) {
  records::LineReader r(text);
  if (!r.ScanFor("saves")) return true;
  std::string line;
  for (;;) {
    do {
      if (!r.ReadLine(line)) return true;
    } while (line.empty());
    if (!r.ScanFor("END")) return false;
  }
}

void PureReaders(const std::string& plain) {
  CheckLines(plain);
  SavedGameRecord rec;
  const SavedGameLookup found = ReadSavedGame(plain, kPlayer, rec);
  if (found == SavedGameLookup::Found &&
      (rec.length < 1 || rec.length > kMaxSegments ||
       rec.body.size() != static_cast<size_t>(rec.length - 1) || rec.levelIndex < 1 ||
       rec.levelIndex > 9 || rec.pass < 1 || rec.pass > kMaxSavedPass))
    Broken("a saved game read outside its bounds");
  for (const char* skill : {"easy", "normal", "hard"}) {
    HighscoreTable t;
    if (records::ParseSkillBlock(plain, skill, t)) {
      for (const std::string* s : {&t.name1, &t.message, &t.name2, &t.name3})
        if (s->size() > records::kLineRoom) Broken("a highscore line longer than its room");
      // Written back and read again, the block is the table as the line format holds it.
      const std::string again = records::RewriteSkillBlock(plain, skill, t);
      HighscoreTable back;
      if (!records::ParseSkillBlock(again, skill, back)) Broken("a rewritten block went missing");
      if (back.name1 != records::StorableName(t.name1) ||
          back.message != records::StorableName(t.message) ||
          back.name2 != records::StorableName(t.name2) ||
          back.name3 != records::StorableName(t.name3) || back.score1 != t.score1 ||
          back.score2 != t.score2 || back.score3 != t.score3)
        Broken("a rewritten block reads back otherwise");
    }
  }
  const std::string closed = records::WithClosedLines(plain);
  if (!closed.empty() && closed.back() != '\n') Broken("closed lines without a last line feed");
  // Unscrambling what the game writes gives back what it wrote.
  CRandom random;
  random.Seed(static_cast<uint32_t>(plain.size()));
  if (records::Unscramble(records::Scramble(plain, random)) != plain)
    Broken("plain text does not come back through the scrambler");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string plain = records::Unscramble(bytes);
  PureReaders(plain);

  // A world of its own for every input, so that an input does the same whatever ran before it.
  const auto world = std::make_unique<World>();
  World& w = *world;
  RecordsStore& store = w.store;
  Game& game = w.h.game;
  w.h.ui.boxes = 0;
  if (!WriteBinaryFile(store.RecordsFile(), bytes)) Broken("cannot write the records file");

  try {
    // The main menu's look.
    int single = 0, multi = 0;
    std::string playTime;
    records::Statistics stats;
    const bool savedThere = records::ParseStatistics(plain, kPlayer, stats);
    if (!store.RecordsExist()) Broken("the records file is not seen");
    if (store.ReadStatistics(single, multi, playTime, kPlayer) != savedThere ||
        single != stats.singleGames || multi != stats.multiGames || playTime != stats.playTimeText)
      Broken("the statistics read otherwise through the store");
    ExpectOnDisk(w, plain, "reading the statistics changed the records");

    // A game counted.
    std::string before = plain;
    records::Statistics now;
    records::ParseStatistics(before, {}, now);
    if (now.singleGames < INT32_MAX) ++now.singleGames;
    store.CountGame(false, single, multi);
    if (single != now.singleGames) Broken("the game counter");
    ExpectOnDisk(w, records::RewriteGameCounters(before, now.singleGames, now.multiGames),
                 "counting a game");

    // The play clock.
    before = OnDisk(w);
    store.AddPlayTime(1, 59, 59);
    ExpectOnDisk(w, records::AddPlayTimeText(before, 1, 59, 59), "adding the play time");

    // The skill blocks: read, and written back as read.
    for (const char* skill : {"easy", "normal", "hard"}) {
      before = OnDisk(w);
      HighscoreTable table, parsed;
      const bool there = records::ParseSkillBlock(before, skill, parsed);
      if ((store.LoadSkillBlock(skill, table) == SkillBlockLoad::Loaded) != there)
        Broken("a skill block read otherwise");
      table.name2 = "Second\nline";
      store.SaveSkillBlock(skill, table);
      ExpectOnDisk(w, records::RewriteSkillBlock(before, skill, table), "saving a skill block");
    }

    // A highscore at game over; the table it shows is the one on disk (its names as they stand
    // when the score did not place and nothing was written).
    game.settings.skill = "normal";
    store.LoadSkillBlock("normal", game.highscores);
    CheckHighscore(game, store, w.answers, 2000000000);
    if (w.h.ui.boxes != 0) Broken("a highscore failed");
    HighscoreTable shown;
    if (records::ParseSkillBlock(OnDisk(w), "normal", shown) &&
        (shown.score1 != game.highscores.score1 || shown.score2 != game.highscores.score2 ||
         shown.score3 != game.highscores.score3 ||
         (shown.name1 != game.highscores.name1 &&
          shown.name1 != records::StorableLine(game.highscores.name1))))
      Broken("the highscore table shown is not the one stored");

    // The boss key's saved game, then the resume of the first one under the name.
    before = OnDisk(w);
    const bool recordsEnd = EveryRecordEnds(before);
    const std::string record = SavedGameText(game, kPlayer);
    if (!AppendSavedGame(game, store, kPlayer)) Broken("a saved game could not be appended");
    ExpectOnDisk(w, records::WithClosedLines(before) + record, "appending a saved game");

    before = OnDisk(w);
    SavedGameRecord rec;
    const SavedGameLookup found = ReadSavedGame(before, kPlayer, rec);
    // Records without a "saves" line keep the record where no resume finds it (left as it is), and
    // so does a record before it that never ends.
    records::LineReader saves(before);
    if (found == SavedGameLookup::Missing && saves.ScanFor("saves") && recordsEnd)
      Broken("an appended saved game is not found");
    game.settings.mode = "saved";
    if (LoadSavedGame(game, store, kPlayer) != (found == SavedGameLookup::Found))
      Broken("the resume found otherwise");
    // A record that is there goes, damaged or not; without one the records stay as they are.
    ExpectOnDisk(w, found == SavedGameLookup::Missing ? before : RemoveSavedGame(before, kPlayer),
                 "resuming a saved game");
  } catch (const ProcessExit&) {
    Broken("the records ended the program");
  }
  return 0;
}
