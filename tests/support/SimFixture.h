// Helpers for driving the game headless: level files written by the test, a game on the fakes,
// and a ring route that steers worms with keys the way a player would.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "game/shell/WiredGame.h"
#include "game/sim/Game.h"
#include "platform/KeyCodes.h"
#include "platform/TextFile.h"
#include "support/FakePlatform.h"

namespace gv::test {

// Level text with the given barrier cells (column, row) -> value; every other cell is floor.
inline std::string LevelTextWith(const std::string& arena,
                                 const std::map<std::pair<int, int>, int>& cells = {}) {
  const bool large = arena == "large";
  std::ostringstream out;
  out << arena << "\n";
  for (int c = large ? 0 : 1; c <= (large ? 49 : 39); ++c)
    for (int r = large ? 0 : 1; r <= (large ? 36 : 29); ++r) {
      auto it = cells.find({c, r});
      out << (it == cells.end() ? 0 : it->second) << ' ';
    }
  out << "\n";
  return out.str();
}

// The game folder of the test process: a fresh temporary folder, entered before the first test
// and removed, the old working directory restored, after the last. The game reads
// "levels//<name>.gor" and its other files from the working directory; wherever the tests are
// started from, they write nowhere else. (ctest runs each test in a process of its own: each
// gets a folder of its own.)
class TestGameFolder final : public ::testing::Environment {
 public:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "gv-tests-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "no temporary game folder";
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    if (dir_.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
    std::filesystem::remove_all(dir_, ignored);
    dir_.clear();
  }

 private:
  std::filesystem::path old_, dir_;
};
inline ::testing::Environment* const kTestGameFolder =
    ::testing::AddGlobalTestEnvironment(new TestGameFolder);

// Writes levels/<unique name>.gor in the test process's game folder and returns the level name.
// Names carry the running test's name, so tests running side by side never share a file.
inline std::string WriteLevel(const std::string& tag, const std::string& text) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + tag;
  for (char& ch : name)
    if (ch == '/') ch = '_';
  std::filesystem::create_directories("levels");
  EXPECT_TRUE(WriteTextFile("levels/" + name + ".gor", text));
  return name;
}

// A game on the recording fakes.
struct Sim {
  FakeWorld world;
  WiredGame wired{world.Platform_(), world.hooks};
  Game& game = wired.game;

  // Settings for a game on the given levels (element 1.. of the sequence).
  void Setup(const std::string& mode, const std::string& arena, int wormCount,
             const std::vector<std::string>& levelNames, int lives = 3, int rounds = 1) {
    auto& s = game.settings;
    s.mode = mode;
    s.arenaSize = arena;
    s.wormCount = wormCount;
    s.lives = lives;
    s.rounds = rounds;
    s.skill = "normal";
    s.levelCount = static_cast<int>(levelNames.size());
    s.levels.Resize(s.levelCount + 1);
    for (int i = 0; i < s.levelCount; ++i) s.levels[i + 1] = levelNames[i];
  }

  Cell Head(int w) const {
    return {game.worms[w].body[1].x / kCell, game.worms[w].body[1].y / kCell};
  }
  int Total(int w) const { return game.worms[w].length + game.worms[w].growth; }
};

inline int DirectionKey(int worm, const std::string& dir) {
  static const std::map<std::string, int> keys[5] = {
      {},
      {{"left", vk::kLeft}, {"right", vk::kRight}, {"up", vk::kUp}, {"down", vk::kDown}},
      {{"left", vk::kA}, {"right", vk::kD}, {"up", vk::kW}, {"down", vk::kS}},
      {{"left", vk::kNum4}, {"right", vk::kNum6}, {"up", vk::kNum8}, {"down", vk::kNum2}},
      {{"left", vk::kJ}, {"right", vk::kL}, {"up", vk::kI}, {"down", vk::kK}}};
  return keys[worm].at(dir);
}

inline std::string Opposite(const std::string& d) {
  if (d == "left") return "right";
  if (d == "right") return "left";
  if (d == "up") return "down";
  return "up";
}

// Two quick quarter turns within one step: the worm turns back into its own neck.
inline void PressIntoNeck(Game& game, int w) {
  const std::string h = game.worms[w].heading;
  const std::string side = (h == "left" || h == "right") ? "up" : "left";
  game.OnKeyDown(DirectionKey(w, side));
  game.OnKeyDown(DirectionKey(w, Opposite(h)));
}

// A rectangle of cells that a worm runs round clockwise.
struct Ring {
  int c0, r0, c1, r1;
  // The way on from (c, r), or empty when the cell is not on the ring.
  std::string At(int c, int r) const {
    if (r == r0 && c >= c0 && c < c1) return "right";
    if (c == c1 && r >= r0 && r < r1) return "down";
    if (r == r1 && c > c0 && c <= c1) return "left";
    if (c == c0 && r > r0 && r <= r1) return "up";
    return "";
  }
};

inline Cell Step(Cell p, const std::string& d) {
  if (d == "left") --p.col;
  if (d == "right") ++p.col;
  if (d == "up") --p.row;
  if (d == "down") ++p.row;
  return p;
}

// The cell worm w reaches after k more steps along `ring` (straight on while off it).
inline Cell AheadOnRing(const Sim& sim, int w, const Ring& ring, int k) {
  Cell p = sim.Head(w);
  std::string h = sim.game.worms[w].heading;
  for (int i = 0; i < k; ++i) {
    const std::string d = ring.At(p.col, p.row);
    if (!d.empty()) h = d;
    p = Step(p, h);
  }
  return p;
}

// Presses the key that keeps worm w on its ring; with its total at 66 and the gate open in the
// wall beside it, the key that takes it through the gate instead.
inline void SteerOnRing(Sim& sim, int w, const Ring& ring) {
  Game& g = sim.game;
  const Cell head = sim.Head(w);
  std::string want = ring.At(head.col, head.row);
  if (g.match.gateState > 0 && sim.Total(w) == 66) {
    for (int i = 0; i < 2; ++i) {
      const Cell gate = g.match.gateCells[i];
      for (const char* d : {"left", "right", "up", "down"})
        if (Step(head, d) == gate && d != Opposite(g.worms[w].heading)) want = d;
    }
  }
  if (!want.empty() && want != g.worms[w].heading) g.OnKeyDown(DirectionKey(w, want));
}

// Scripts the draws of the next food placement, if the coming step places food: plain food in
// cell `at`. Pickers of sound cues draw after it in the step, from the generator.
inline void ScriptFoodIfDue(Sim& sim, Cell at) {
  Game& g = sim.game;
  const bool due = g.match.foodState == kFoodPlaceNew &&
                   ((g.settings.mode != "vrakka" && g.settings.wormCount > 1) ||
                    (g.settings.wormCount == 1 && g.match.gateState < 1));
  if (!due) return;
  const bool large = g.IsLarge();
  sim.world.random.script.clear();
  sim.world.random.script = {large ? at.col : at.col - 1, large ? at.row : at.row - 1, 99};
}

}  // namespace gv::test
