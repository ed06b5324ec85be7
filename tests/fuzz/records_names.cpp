// The names and texts the game writes into the records from outside: the highscore name and the
// first-place message a player types, and the user name a saved game is kept under. Whatever they
// hold, the records keep their line structure (every heading on its line, every block where it
// was), the saved games of other players stay as they were, and a game saved under the name and
// resumed again leaves the records as they were before the save.
//
// The input is the three texts, split at the first two zero bytes: name, message, user name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/Highscores.h"
#include "game/records/RecordsStore.h"
#include "game/records/RecordsText.h"
#include "game/records/SavedGame.h"
#include "platform/TextFile.h"
#include "tests/fuzz/RecordsFuzz.h"

namespace {

using namespace gv;
using fuzz::Broken;

struct Typed : RecordsDialogs {
  std::string name, message;
  std::string RunNameEntry() override { return name; }
  std::string RunTopMessage() override { return message; }
};

// The records the game starts from: tables for every skill, and two other players' saved games,
// one of them holding the lines a name could be mistaken for (numbers, directions, skills, END).
std::string StartingRecords(Game& game) {
  std::string text = records::FreshRecordsText() + "\n";
  fuzz::PlaceWormToSave(game, 3, 77, 2, 1);
  game.worms[1].segmentDir[2] = "up";
  game.settings.skill = "hard";
  text += SavedGameText(game, "Other") + "\n";
  game.settings.skill = "normal";
  text += SavedGameText(game, "Zed") + "\n";
  return text;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  records::LineReader r(text);
  for (std::string line; r.ReadLine(line);) out.push_back(line);
  return out;
}

// The first line equal to each heading stands where the fresh records have it, and the block of
// each skill reads whole from there.
void CheckStructure(const std::string& text, const char* when) {
  const std::vector<std::string> lines = Lines(text);
  struct Heading {
    const char* text;
    size_t line;
  };
  for (Heading h : {Heading{"deaths", 0}, Heading{"easy", 6}, Heading{"normal", 14},
                    Heading{"hard", 22}, Heading{"saves", 30}}) {
    size_t at = 0;
    while (at < lines.size() && lines[at] != h.text) ++at;
    if (at != h.line) {
      std::fprintf(stderr, "%s: \"%s\" at line %zu\n", when, h.text, at + 1);
      Broken("a heading moved");
    }
  }
  for (const std::string& line : lines)
    if (line.size() > records::kLineRoom) Broken("a line longer than its room");
}

// The saves section from its first record on, without the records of `name`.
std::string OtherSaves(const std::string& text, const std::string& name) {
  const std::string rest = RemoveSavedGame(RemoveSavedGame(text, name), name);
  return rest.substr(rest.find("\nsaves\n"));
}

std::string OnDisk(RecordsStore& store) { return fuzz::RecordsOnDisk(store); }

struct World : fuzz::RecordsWorld {
  Typed typed;
  World() : RecordsWorld(21) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t first = input.find('\0');
  const size_t second = first == std::string::npos ? first : input.find('\0', first + 1);
  static World* world = new World;  // kept across inputs: the store and its folder
  World& w = *world;
  Game& game = w.h.game;
  w.typed.name = input.substr(0, first);
  w.typed.message = first == std::string::npos ? "" : input.substr(first + 1, second - first - 1);
  const std::string user = second == std::string::npos ? "" : input.substr(second + 1);
  w.h.ui.boxes = 0;

  const std::string start = StartingRecords(game);
  w.h.random.Seed(21);
  if (!WriteBinaryFile(w.store.RecordsFile(), records::Scramble(start, w.h.random)))
    Broken("cannot write the records file");
  try {
    // A first place on the easy table: the name and the message as typed.
    game.settings.mode = "single";
    game.settings.skill = "easy";
    game.worms[1].lives = 0;
    game.worms[1].score = 1000;
    LoadHighscores(game, w.store, w.typed);
    const std::string entered = OnDisk(w.store);
    CheckStructure(entered, "after the highscore");
    HighscoreTable easy;
    if (!records::ParseSkillBlock(entered, "easy", easy) ||
        easy.name1 != records::StorableName(w.typed.name) ||
        easy.message != records::StorableName(w.typed.message) || easy.score1 != 1000)
      Broken("the entry is not the one typed");
    if (OtherSaves(entered, "") != OtherSaves(start, ""))
      Broken("a highscore changed the saved games");

    // The boss key under the user's name, then the resume under it.
    game.worms[1].lives = 2;
    game.settings.skill = "normal";
    const std::string record = SavedGameText(game, user);
    if (!AppendSavedGame(game, w.store, user)) Broken("the game could not be saved");
    const std::string saved = OnDisk(w.store);
    CheckStructure(saved, "after the save");
    if (saved != records::WithClosedLines(entered) + record) Broken("the save is not appended");
    if (OtherSaves(saved, user) != OtherSaves(start, user))
      Broken("a save changed other players' saved games");
    records::Statistics stats;
    if (!records::ParseStatistics(saved, user, stats)) Broken("the main menu misses the save");
    // A user of another player's name is that player: the first record under the name resumes.
    const std::string stored = records::StorableLine(user);
    if (stored == "Other" || stored == "Zed") return 0;
    game.settings.mode = "saved";
    game.worms[1].score = 5;
    game.worms[1].length = 1;
    if (!LoadSavedGame(game, w.store, user)) Broken("the saved game did not resume");
    if (game.worms[1].score != 1000 || game.worms[1].length != 3) Broken("another game resumed");
    if (OnDisk(w.store) != records::WithClosedLines(entered))
      Broken("save and resume changed the records");
  } catch (const ProcessExit&) {
    Broken("the records ended the program");
  }
  if (w.h.ui.boxes != 0) {
    std::fprintf(stderr, "%s: %s\n", w.h.ui.lastCaption.c_str(), w.h.ui.lastText.c_str());
    Broken("a message box");
  }
  return 0;
}
