// records_loop: rewrites the records in a loop with the game's own records code, for
// tools/kill_records.sh, which kills it at random instants and runs two of it at once.
//
//   records_loop init FOLDER JOURNAL
//       writes first-use records into FOLDER (a game folder with sound/computer/) and starts the
//       journal
//   records_loop run FOLDER JOURNAL SEED
//       runs every records operation of the game in a random order, for ever: the play time, the
//       game counters, a highscore, the boss key's saved game and its resume. Before each one it
//       appends to JOURNAL, in one write, the digests of the records' text before and after it (as
//       the rules say it must come out); after each one it checks the records came out so
//   records_loop check FOLDER JOURNAL
//       after a kill: the records must read as the text before or after the operation that was
//       running; prints "ok" or what was found instead (exit 1)
//   records_loop race FOLDER NAME INDEX OPS
//       OPS operations as the game NAME (INDEX 0 or 1 of two running at once): one game counted,
//       one second of play time, a highscore of its own, a saved game and its resume, round and
//       round; prints what it did as "NAME games seconds saves resumed score:name ..."
//   records_loop tally FOLDER GAMES0 SECONDS0 LINE...
//       checks the records against the lines the racing games printed, with GAMES0 single-player
//       games and SECONDS0 seconds of play time stored before: prints the updates lost (0 when
//       every one is there)
//
// Exit code 0 when all is well, 1 on a loss, 2 on bad arguments, 3 when the records did not
// come out as the rules say.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/records/Highscores.h"
#include "game/records/RecordsStore.h"
#include "game/records/RecordsText.h"
#include "game/records/SavedGame.h"
#include "game/shell/WiredGame.h"
#include "game/sim/NullHooks.h"
#include "platform/NullPlatform.h"
#include "platform/TextFile.h"

namespace {

using namespace gv;

// A records failure is a box in the game; here it ends the run, since none should happen.
class FailingUi : public Ui {
 public:
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon,
                       MsgButtons) override {
    std::fprintf(stderr, "records_loop: %s: %s\n", caption.c_str(), text.c_str());
    std::exit(3);
  }
};

struct Answers : RecordsDialogs {
  std::string name = "Looper", message = "round and round";
  std::string RunNameEntry() override { return name; }
  std::string RunTopMessage() override { return message; }
};

struct World {
  NullServices services;
  FailingUi ui;
  NullHooks hooks;
  Platform platform{services.screen, services.sound,  ui,
                    services.timers, services.system, services.random};
  RecordsStore store;
  WiredGame wired{platform, hooks};
  Game& game = wired.game;
  Answers answers;
  explicit World(const std::string& folder) : store(platform, folder) {
    game.settings.mode = "single";
    game.settings.skill = "normal";
    Worm& w = game.worms[1];
    w.lives = 2;
    w.heading = "left";
    w.length = 3;
    for (int i = 1; i <= 3; ++i) {
      w.body[i] = {320 + 16 * i, 224};
      w.segmentDir[i] = "left";
    }
    game.match.levelIndex = 4;
    game.match.pass = 1;
  }
};

uint64_t Digest(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The records' plain text straight from the file, without a working copy; false when missing.
bool PlainRecords(const std::string& folder, std::string& text) {
  const auto bytes = ReadBinaryFile(folder + "/" + NativePath(kRecordsPath));
  if (!bytes) return false;
  text = records::Unscramble(*bytes);
  return true;
}

bool AppendLine(const std::string& journal, const std::string& line) {
  const int fd = ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // One write: a kill lands before it or after it, never inside.
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  return ok;
}

std::string JournalLine(long n, const std::string& before, const std::string& after) {
  char line[96];
  std::snprintf(line, sizeof line, "%ld %016" PRIx64 " %016" PRIx64 "\n", n, Digest(before),
                Digest(after));
  return line;
}

int Init(const std::string& folder, const std::string& journal) {
  World world(folder);
  if (!world.store.WriteFreshRecords()) return 1;
  const std::string fresh = records::FreshRecordsText();
  ::unlink(journal.c_str());
  return AppendLine(journal, JournalLine(0, fresh, fresh)) ? 0 : 1;
}

// What each operation must make of the records, by the game's rules, and the operation itself.
struct Step {
  std::string after;
  std::function<void()> run;
};

Step NextStep(World& w, const std::string& before, int kind, int value) {
  RecordsStore& store = w.store;
  Game& game = w.game;
  switch (kind) {
    case 0:  // the play clock at the Main Menu command or the exit
      return {records::AddPlayTimeText(before, 0, value % 3, value % 61),
              [&store, value] { store.AddPlayTime(0, value % 3, value % 61); }};
    case 1: {  // a game started from the menu
      const bool multi = value % 2 == 1;
      records::Statistics stats;
      records::ParseStatistics(before, {}, stats);
      (multi ? stats.multiGames : stats.singleGames) += 1;
      return {records::RewriteGameCounters(before, stats.singleGames, stats.multiGames),
              [&store, multi] {
                int s = 0, m = 0;
                store.CountGame(multi, s, m);
              }};
    }
    case 2: {  // a single-player game over with its score
      HighscoreTable table;
      records::ParseSkillBlock(before, "normal", table);
      HighscoreTable placed = table;
      const int place = PlaceScore(placed, value);
      auto run = [&, table, value] {
        game.highscores = table;  // as loaded when the game started
        CheckHighscore(game, store, w.answers, value);
      };
      if (place == 0) return {before, run};
      (place == 1 ? placed.name1 : place == 2 ? placed.name2 : placed.name3) = w.answers.name;
      if (place == 1) placed.message = w.answers.message;
      return {records::RewriteSkillBlock(before, "normal", placed), run};
    }
    case 3:  // the boss key
      game.worms[1].score = value;
      return {records::WithClosedLines(before) + SavedGameText(game, "looper"),
              [&] { AppendSavedGame(game, store, "looper"); }};
    default: {  // the resume of that saved game
      SavedGameRecord rec;
      const bool there = ReadSavedGame(before, "looper", rec) != SavedGameLookup::Missing;
      return {there ? RemoveSavedGame(before, "looper") : before, [&] {
                LoadSavedGame(game, store, "looper");
                game.match.levelIndex = 4;  // the resume set it one back for the level start
              }};
    }
  }
}

int Run(const std::string& folder, const std::string& journal, unsigned seed) {
  World world(folder);
  std::srand(seed);
  // The operations are numbered on from the last run's.
  long n = 0;
  if (const auto text = ReadBinaryFile(journal); text && text->size() > 1) {
    const std::size_t start = text->rfind('\n', text->size() - 2);
    n = std::atol(text->c_str() + (start == std::string::npos ? 0 : start + 1));
  }
  std::string before;
  if (!PlainRecords(folder, before)) {
    std::fprintf(stderr, "records_loop: no records to start from\n");
    return 1;
  }
  for (;;) {
    // Resumes as often as saves, so the file stays small.
    const int kind = std::rand() % 5;
    const Step step = NextStep(world, before, kind, std::rand() % 400);
    if (!AppendLine(journal, JournalLine(++n, before, step.after))) return 1;
    step.run();
    std::string now;
    if (!PlainRecords(folder, now) || now != step.after) {
      std::fprintf(stderr, "records_loop: operation %d did not come out as the rules say\n", kind);
      return 3;
    }
    before = now;
  }
}

int Check(const std::string& folder, const std::string& journal) {
  const auto text = ReadBinaryFile(journal);
  if (!text || text->empty() || text->back() != '\n') {
    std::printf("loss: the journal is empty or cut\n");
    return 1;
  }
  const std::size_t start = text->rfind('\n', text->size() - 2);
  const std::string last = text->substr(start == std::string::npos ? 0 : start + 1);
  long n = 0;
  uint64_t before = 0, after = 0;
  if (std::sscanf(last.c_str(), "%ld %" SCNx64 " %" SCNx64, &n, &before, &after) != 3) {
    std::printf("loss: journal line '%s'\n", last.c_str());
    return 1;
  }
  std::string plain;
  if (!PlainRecords(folder, plain)) {
    std::printf("loss: no records file after operation %ld\n", n);
    return 1;
  }
  const uint64_t d = Digest(plain);
  if (d != before && d != after) {
    std::printf("loss: operation %ld left records that are neither the old nor the new\n", n);
    return 1;
  }
  std::printf("ok %ld %s\n", n, d == after ? "new" : "old");
  return 0;
}

int Race(const std::string& folder, const std::string& name, int index, long ops) {
  World world(folder);
  world.answers.name = name;
  world.answers.message = "by " + name;
  Game& game = world.game;
  RecordsStore& store = world.store;
  long games = 0, seconds = 0, saves = 0, resumed = 0;
  std::string scores;
  for (long i = 0; i < ops; ++i) {
    switch (i % 5) {
      case 0: {
        int s = 0, m = 0;
        store.CountGame(false, s, m);
        ++games;
        break;
      }
      case 1:
        store.AddPlayTime(0, 0, 1);
        ++seconds;
        break;
      case 2: {
        // Scores of their own, rising, so that each enters the table.
        const int score = 1000 + 2 * static_cast<int>(i) + index;
        store.LoadSkillBlock("normal", game.highscores);
        game.worms[1].lives = 0;
        CheckHighscore(game, store, world.answers, score);
        game.worms[1].lives = 2;
        scores += ' ';  // appended piece by piece: GCC 12 warns wrongly about " " + string
        scores += std::to_string(score);
        scores += ':';
        scores += name;
        break;
      }
      case 3:
        game.worms[1].score = static_cast<int>(i);
        AppendSavedGame(game, store, name);
        ++saves;
        break;
      default:
        game.settings.mode = "saved";
        if (LoadSavedGame(game, store, name)) ++resumed;
        game.settings.mode = "single";
        game.match.levelIndex = 4;
        break;
    }
  }
  std::printf("%s %ld %ld %ld %ld%s\n", name.c_str(), games, seconds, saves, resumed,
              scores.c_str());
  return 0;
}

int Tally(const std::string& folder, long games0, long seconds0, int count, char** lines) {
  std::string plain;
  if (!PlainRecords(folder, plain)) {
    std::printf("lost: the records file\n");
    return 1;
  }
  long games = games0, seconds = seconds0, lost = 0;
  std::vector<std::pair<int, std::string>> scores;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::istringstream in(lines[i]);
    std::string name;
    long g = 0, s = 0, saves = 0, resumed = 0;
    in >> name >> g >> s >> saves >> resumed;
    names.push_back(name);
    games += g;
    seconds += s;
    // Every saved game was resumed by its own game, none was lost or left behind.
    lost += std::labs(saves - resumed);
    for (std::string entry; in >> entry;) {
      const auto colon = entry.find(':');
      scores.push_back({std::stoi(entry.substr(0, colon)), entry.substr(colon + 1)});
    }
  }
  records::LineReader r(plain);
  std::string line;
  r.ReadLine(line);
  int32_t single = 0, multi = 0, h = 0, m = 0, s = 0;
  r.ReadInts({&single, &multi, &h, &m, &s});
  lost += std::labs(games - single);
  lost += std::labs(seconds - (int64_t{h} * 3600 + m * 60 + s));
  // The table holds the three best of all the scores entered, under their names.
  HighscoreTable table;
  records::ParseSkillBlock(plain, "normal", table);
  std::sort(scores.begin(), scores.end(), std::greater<>());
  const std::pair<int, std::string> got[] = {
      {table.score1, table.name1}, {table.score2, table.name2}, {table.score3, table.name3}};
  for (std::size_t i = 0; i < 3 && i < scores.size(); ++i)
    if (got[i] != scores[i]) ++lost;
  for (const std::string& name : names) {
    SavedGameRecord rec;
    if (ReadSavedGame(plain, name, rec) != SavedGameLookup::Missing) ++lost;
  }
  std::printf("%ld\n", lost);
  return lost == 0 ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: records_loop init FOLDER JOURNAL\n"
               "       records_loop run FOLDER JOURNAL SEED\n"
               "       records_loop check FOLDER JOURNAL\n"
               "       records_loop race FOLDER NAME INDEX OPS\n"
               "       records_loop tally FOLDER GAMES0 SECONDS0 LINE...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "init" && argc == 4) return Init(argv[2], argv[3]);
  if (mode == "run" && argc == 5)
    return Run(argv[2], argv[3], static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
  if (mode == "check" && argc == 4) return Check(argv[2], argv[3]);
  if (mode == "race" && argc == 6)
    return Race(argv[2], argv[3], std::atoi(argv[4]), std::atol(argv[5]));
  if (mode == "tally" && argc >= 5)
    return Tally(argv[2], std::atol(argv[3]), std::atol(argv[4]), argc - 5, argv + 5);
  return Usage();
}
