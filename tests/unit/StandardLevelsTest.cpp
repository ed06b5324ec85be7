// The shipped level files: their layout on disk, and that every level is fair to play.
// The files are read here with a parser of their own, independent of the game's loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kLevelDir = std::string(GV_SOURCE_DIR) + "/data/levels/";

// One arena grid as the game keeps it: normal 40 x 30, large 50 x 37, indexed [column][row].
struct Arena {
  bool large = false;
  std::vector<int> cells;

  explicit Arena(bool isLarge) : large(isLarge), cells(Cols() * Rows(), 0) {}
  int Cols() const { return large ? 50 : 40; }
  int Rows() const { return large ? 37 : 30; }
  int& At(int c, int r) { return cells[c * Rows() + r]; }
  int At(int c, int r) const { return cells[c * Rows() + r]; }
  // Cells where food can land and worms crawl.
  bool InField(int c, int r) const {
    return large ? c >= 0 && c <= 49 && r >= 0 && r <= 34 : c >= 1 && c <= 38 && r >= 1 && r <= 27;
  }
  bool Open(int c, int r) const { return InField(c, r) && At(c, r) <= 0; }
};

struct Cell {
  int c, r;
};

std::string Name(Cell p) { return "(" + std::to_string(p.c) + ", " + std::to_string(p.r) + ")"; }

// The four neighbours of a cell; the large arena wraps around at the edges of its field.
std::array<Cell, 4> Neighbours(const Arena& a, Cell p) {
  std::array<Cell, 4> n{{{p.c + 1, p.r}, {p.c - 1, p.r}, {p.c, p.r + 1}, {p.c, p.r - 1}}};
  if (a.large)
    for (Cell& q : n) q = {(q.c + 50) % 50, (q.r + 35) % 35};
  return n;
}

// Each worm's start cell and the seven cells ahead of it.
std::vector<Cell> StartLanes(const Arena& a) {
  std::vector<Cell> lanes;
  if (a.large) {
    for (int i = 0; i < 8; ++i) lanes.push_back({23 + i, 17});  // worm 1, right
    for (int i = 0; i < 8; ++i) lanes.push_back({25 - i, 18});  // worm 2, left
    for (int i = 0; i < 8; ++i) lanes.push_back({22, 17 - i});  // worm 3, up
    for (int i = 0; i < 8; ++i) lanes.push_back({26, 18 + i});  // worm 4, down
  } else {
    for (int i = 0; i < 8; ++i) lanes.push_back({18 + i, 14});  // worm 1, right
    for (int i = 0; i < 8; ++i) lanes.push_back({20 - i, 15});  // worm 2, left
  }
  return lanes;
}

std::vector<Cell> FieldCells(const Arena& a) {
  std::vector<Cell> field;
  for (int c = 0; c < a.Cols(); ++c)
    for (int r = 0; r < a.Rows(); ++r)
      if (a.InField(c, r)) field.push_back({c, r});
  return field;
}

std::vector<std::string> LaneProblems(const Arena& a) {
  std::vector<std::string> found;
  for (Cell p : StartLanes(a))
    for (int dc = -1; dc <= 1; ++dc)
      for (int dr = -1; dr <= 1; ++dr) {
        Cell q{p.c + dc, p.r + dr};
        if (a.At(q.c, q.r) != 0)
          found.push_back("barrier at " + Name(q) + (dc == 0 && dr == 0 ? " in" : " beside") +
                          " the start lane of " + Name(p));
      }
  return found;
}

// The open cells a worm reaches from the start lanes, moving up, down, left and right.
std::vector<char> Reached(const Arena& a) {
  std::vector<char> seen(a.cells.size(), 0);
  std::deque<Cell> queue;
  for (Cell p : StartLanes(a))
    if (a.Open(p.c, p.r) && !seen[p.c * a.Rows() + p.r]) {
      seen[p.c * a.Rows() + p.r] = 1;
      queue.push_back(p);
    }
  while (!queue.empty()) {
    Cell p = queue.front();
    queue.pop_front();
    for (Cell q : Neighbours(a, p))
      if (a.Open(q.c, q.r) && !seen[q.c * a.Rows() + q.r]) {
        seen[q.c * a.Rows() + q.r] = 1;
        queue.push_back(q);
      }
  }
  return seen;
}

std::vector<std::string> ReachProblems(const Arena& a) {
  std::vector<std::string> found;
  const std::vector<char> seen = Reached(a);
  for (Cell p : FieldCells(a))
    if (a.Open(p.c, p.r) && !seen[p.c * a.Rows() + p.r])
      found.push_back("open cell " + Name(p) + " cannot be reached from the start");
  return found;
}

// A gate in the wall of the normal arena is two cells; a worm enters it from the inside cell
// next to either of them, so one of those two must be open and reachable.
std::vector<std::string> GateProblems(const Arena& a) {
  std::vector<std::string> found;
  if (a.large) return found;  // any 2 x 2 gate with an open cell is entered over that cell
  const std::vector<char> seen = Reached(a);
  auto enterable = [&](Cell p) { return a.Open(p.c, p.r) && seen[p.c * a.Rows() + p.r]; };
  auto check = [&](const std::string& gate, Cell x, Cell y) {
    if (!enterable(x) && !enterable(y))
      found.push_back("gate " + gate + " cannot be entered: " + Name(x) + " and " + Name(y) +
                      " are closed or out of reach");
  };
  for (int r = 1; r <= 26; ++r) {
    check("(0, " + std::to_string(r) + ")", {1, r}, {1, r + 1});
    check("(39, " + std::to_string(r) + ")", {38, r}, {38, r + 1});
  }
  for (int c = 1; c <= 36; ++c) {
    check("(" + std::to_string(c) + ", 0)", {c, 1}, {c + 1, 1});
    check("(" + std::to_string(c) + ", 28)", {c, 27}, {c + 1, 27});
  }
  return found;
}

// An open cell closed on three sides is a dead end no worm can turn out of.
std::vector<std::string> PocketProblems(const Arena& a) {
  std::vector<std::string> found;
  for (Cell p : FieldCells(a)) {
    if (!a.Open(p.c, p.r)) continue;
    int closed = 0;
    for (Cell q : Neighbours(a, p)) closed += a.Open(q.c, q.r) ? 0 : 1;
    if (closed >= 3)
      found.push_back("open cell " + Name(p) + " is a pocket closed on " + std::to_string(closed) +
                      " sides");
  }
  return found;
}

// Column 39 and rows 28 and 29 of the normal grid lie under the wall or below the screen.
std::vector<std::string> WallProblems(const Arena& a) {
  std::vector<std::string> found;
  if (a.large) return found;
  for (int c = 1; c <= 39; ++c)
    for (int r = 1; r <= 29; ++r)
      if ((c == 39 || r >= 28) && a.At(c, r) != 0)
        found.push_back("barrier " + std::to_string(a.At(c, r)) + " under the wall at " +
                        Name({c, r}));
  return found;
}

std::vector<std::string> AllProblems(const Arena& a) {
  std::vector<std::string> all;
  for (auto check : {LaneProblems, ReachProblems, GateProblems, PocketProblems, WallProblems})
    for (std::string& s : check(a)) all.push_back(std::move(s));
  return all;
}

std::string Join(const std::string& level, const std::vector<std::string>& lines,
                 std::size_t limit = 25) {
  std::string out;
  const std::size_t shown = std::min(lines.size(), limit);
  for (std::size_t i = 0; i < shown; ++i) out += level + ": " + lines[i] + "\n";
  if (lines.size() > shown) out += "... and " + std::to_string(lines.size() - shown) + " more\n";
  return out;
}

// A level file exactly as the level editor writes it: the arena word, CR LF, then each number
// followed by one space, and nothing after the last space.
struct LevelFile {
  std::string error;  // empty when the layout is right
  std::string word;
  std::vector<int> numbers;
};

std::string ReadBytes(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

LevelFile ParseLevelFile(const std::string& bytes) {
  LevelFile f;
  const std::size_t eol = bytes.find('\n');
  if (eol == std::string::npos || eol == 0 || bytes[eol - 1] != '\r') {
    f.error = "the first line does not end in CR LF";
    return f;
  }
  f.word = bytes.substr(0, eol - 1);
  const std::string body = bytes.substr(eol + 1);
  std::size_t i = 0;
  while (i < body.size()) {
    const std::size_t start = i;
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) ++i;
    if (i == start || i == body.size() || body[i] != ' ' || i - start > 3) {
      f.error = "bad number layout at byte " + std::to_string(eol + 1 + i) +
                " of the second line: every number must be followed by one space";
      return f;
    }
    f.numbers.push_back(std::stoi(body.substr(start, i - start)));
    ++i;
  }
  return f;
}

// Fills a grid in the file's order: column by column, each column top to bottom.
Arena ArenaFromNumbers(bool large, const std::vector<int>& numbers) {
  Arena a(large);
  std::size_t k = 0;
  const int c0 = large ? 0 : 1, c1 = large ? 49 : 39, r0 = large ? 0 : 1, r1 = large ? 36 : 29;
  for (int c = c0; c <= c1; ++c)
    for (int r = r0; r <= r1; ++r)
      if (k < numbers.size()) a.At(c, r) = numbers[k++];
  return a;
}

struct Standard {
  std::string name;
  bool large;
};

const std::vector<Standard>& Shipped() {
  static const std::vector<Standard> levels{
      {"lev1", false}, {"lev2", false}, {"lev3", false}, {"lev4", false}, {"lev5", false},
      {"lev6", false}, {"lev7", false}, {"lev8", false}, {"lev9", false}, {"dm1", true},
      {"dm2", true},   {"dm3", true},   {"dm4", true}};
  return levels;
}

// Every standard level that reads cleanly, as a grid.
std::vector<std::pair<std::string, Arena>> LoadShipped() {
  std::vector<std::pair<std::string, Arena>> out;
  for (const Standard& s : Shipped()) {
    bool ok = false;
    const LevelFile f = ParseLevelFile(ReadBytes(kLevelDir + s.name + ".gor", ok));
    if (ok && f.error.empty()) out.emplace_back(s.name, ArenaFromNumbers(s.large, f.numbers));
  }
  return out;
}

void ExpectNoProblems(const std::function<std::vector<std::string>(const Arena&)>& check) {
  const auto levels = LoadShipped();
  ASSERT_EQ(levels.size(), Shipped().size()) << "a level file is missing or malformed";
  for (const auto& [name, arena] : levels) {
    const std::vector<std::string> found = check(arena);
    EXPECT_TRUE(found.empty()) << Join(name, found);
  }
}

TEST(StandardLevels, FilesAreLaidOutAsTheEditorWritesThem) {
  for (const Standard& s : Shipped()) {
    SCOPED_TRACE(s.name);
    bool ok = false;
    const std::string bytes = ReadBytes(kLevelDir + s.name + ".gor", ok);
    ASSERT_TRUE(ok) << s.name << ".gor cannot be opened in " << kLevelDir;
    const LevelFile f = ParseLevelFile(bytes);
    ASSERT_EQ(f.error, "") << s.name << ".gor";
    EXPECT_EQ(f.word, s.large ? "large" : "normal") << s.name << ".gor has the wrong arena word";
    EXPECT_EQ(f.numbers.size(), s.large ? 1850u : 1131u) << s.name << ".gor";
    for (std::size_t k = 0; k < f.numbers.size(); ++k)
      EXPECT_TRUE(f.numbers[k] >= 0 && f.numbers[k] <= 6)
          << s.name << ".gor: number " << k + 1 << " is " << f.numbers[k]
          << ", not a floor or one of the six barrier tiles";
  }
}

TEST(StandardLevels, StartLanesAndTheCellsBesideThemAreFree) { ExpectNoProblems(LaneProblems); }

TEST(StandardLevels, NormalArenaKeepsItsWallAndOffScreenRowsOpen) {
  ExpectNoProblems(WallProblems);
}

TEST(StandardLevels, EveryCellWhereFoodLandsCanBeReached) { ExpectNoProblems(ReachProblems); }

TEST(StandardLevels, EveryExitGateCanBeEnteredFromInside) { ExpectNoProblems(GateProblems); }

TEST(StandardLevels, NoOpenCellIsAOneCellPocket) { ExpectNoProblems(PocketProblems); }

// The texts beside the levels: Windows text, lines the help reader can take whole.
TEST(StandardLevels, SequenceFileNamesExistingLargeLevelsAndTextsUseCrLf) {
  bool ok = false;
  const std::string seq = ReadBytes(std::string(GV_SOURCE_DIR) + "/data/MyLevels.txt", ok);
  ASSERT_TRUE(ok) << "data/MyLevels.txt is missing";
  ASSERT_GE(seq.size(), 2u);
  EXPECT_EQ(seq.substr(seq.size() - 2), "\r\n") << "MyLevels.txt must end with CR LF";
  std::istringstream lines(seq);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ASSERT_FALSE(line.empty() || line.back() != '\r')
        << "MyLevels.txt line " << count + 1 << " does not end in CR LF";
    line.pop_back();
    ++count;
    bool found = false;
    const LevelFile f = ParseLevelFile(ReadBytes(kLevelDir + line + ".gor", found));
    EXPECT_TRUE(found && f.word == "large")
        << "MyLevels.txt names \"" << line << "\", which is not a large level in data/levels";
  }
  EXPECT_GT(count, 0);

  // The shipped texts are Windows text files: the help text the Help dialog reads line by line,
  // and the multiplayer notes the Multiplayer Setup points to, which players open themselves.
  for (const char* name : {"ReadMe.txt", "Multiplayer.txt"}) {
    const std::string text = ReadBytes(std::string(GV_SOURCE_DIR) + "/data/" + name, ok);
    ASSERT_TRUE(ok) << "data/" << name << " is missing";
    std::size_t start = 0, number = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << name << " line " << number << " lacks CR LF";
        EXPECT_LT(i - start, 499u) << name << " line " << number << " is longer than the help "
                                   << "dialog reads in one go";
        start = i + 1;
        ++number;
      } else if (text[i] == '\r') {
        EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n')
            << name << ": stray CR in line " << number;
      }
      EXPECT_NE(text[i], '\x1a') << name << " holds an end-of-file byte in line " << number;
    }
    EXPECT_EQ(start, text.size()) << name << " must end with CR LF";
    EXPECT_GT(number, 20u) << name << " looks too short to explain the game";
  }
}

// The checks above must themselves see the faults they are there for.
TEST(StandardLevelsChecks, FlagBrokenLayouts) {
  struct Case {
    const char* what;
    bool large;
    std::function<void(Arena&)> edit;
    std::vector<std::string> expected;  // pieces of the report; none means a clean report
  };
  const std::vector<Case> cases{
      {"open normal arena", false, [](Arena&) {}, {}},
      {"open large arena", true, [](Arena&) {}, {}},
      {"barrier in a start lane",
       false,
       [](Arena& a) { a.At(25, 14) = 3; },
       {"barrier at (25, 14) in the start lane of (25, 14)"}},
      {"barrier beside a start lane",
       true,
       [](Arena& a) { a.At(27, 26) = 1; },
       {"barrier at (27, 26) beside the start lane of (26, 25)"}},
      {"walled-in cell",
       false,
       [](Arena& a) { a.At(4, 5) = a.At(6, 5) = a.At(5, 4) = a.At(5, 6) = 2; },
       {"open cell (5, 5) cannot be reached", "open cell (5, 5) is a pocket closed on 4 sides"}},
      {"notch in a wall of barriers",
       false,
       [](Arena& a) { a.At(4, 5) = a.At(5, 4) = a.At(5, 6) = 1; },
       {"open cell (5, 5) is a pocket closed on 3 sides"}},
      {"the wall closes a corner pocket",
       false,
       [](Arena& a) { a.At(2, 1) = 1; },
       {"open cell (1, 1) is a pocket closed on 3 sides"}},
      {"two barriers in front of the left wall",
       false,
       [](Arena& a) { a.At(1, 10) = a.At(1, 11) = 4; },
       {"gate (0, 10) cannot be entered"}},
      {"bottom row shut off from the start",
       false,
       [](Arena& a) {
         for (int c = 1; c <= 38; ++c) a.At(c, 25) = 5;
       },
       {"gate (1, 28) cannot be entered", "open cell (38, 27) cannot be reached"}},
      {"barrier under the right wall",
       false,
       [](Arena& a) { a.At(39, 5) = 6; },
       {"barrier 6 under the wall at (39, 5)"}},
      {"a corner reached only across the wrapping edges",
       true,
       [](Arena& a) {
         for (int r = 0; r <= 34; ++r) a.At(5, r) = 1;
         for (int c = 0; c <= 49; ++c) a.At(c, 3) = 1;
       },
       {}},
  };
  for (const Case& k : cases) {
    Arena a(k.large);
    k.edit(a);
    const std::string report = Join(k.what, AllProblems(a), SIZE_MAX);
    if (k.expected.empty()) {
      EXPECT_EQ(report, "") << k.what;
    }
    for (const std::string& piece : k.expected)
      EXPECT_NE(report.find(piece), std::string::npos) << k.what << ": no \"" << piece << "\" in\n"
                                                       << report;
  }
}

TEST(StandardLevelsChecks, ParserRefusesFilesTheEditorWouldNotWrite) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string error;  // start of the expected error; empty: accepted
  };
  const std::vector<Case> cases{
      {"editor layout", "normal\r\n0 1 6 ", ""},
      {"bare line feed after the word", "normal\n0 1 ", "the first line does not end"},
      {"a line end after the numbers", "normal\r\n0 1 \r\n", "bad number layout at byte 12"},
      {"two spaces", "normal\r\n0  1 ", "bad number layout at byte 10"},
      {"last number without its space", "normal\r\n0 1", "bad number layout"},
      {"line break among the numbers", "normal\r\n0 \r\n1 ", "bad number layout"},
      {"negative number", "large\r\n-1 ", "bad number layout"},
  };
  for (const Case& k : cases) {
    const LevelFile f = ParseLevelFile(k.bytes);
    EXPECT_EQ(f.error.substr(0, k.error.size()), k.error)
        << k.what << ": got \"" << f.error << "\"";
    if (k.error.empty()) {
      EXPECT_EQ(f.error, "") << k.what;
    }
  }
  const LevelFile ok = ParseLevelFile("normal\r\n0 1 6 ");
  EXPECT_EQ(ok.word, "normal");
  EXPECT_EQ(ok.numbers, (std::vector<int>{0, 1, 6}));
  // The numbers run down one column at a time: the second number is cell (1, 2).
  const Arena a = ArenaFromNumbers(false, ok.numbers);
  EXPECT_EQ(a.At(1, 2), 1);
  EXPECT_EQ(a.At(1, 3), 6);
}

}  // namespace
