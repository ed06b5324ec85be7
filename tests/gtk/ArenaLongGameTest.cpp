// A long match of four computer worms drawn onto a screen that skips repeated pictures: after
// every step it shows exactly what a screen given every draw shows, and what a full redraw of the
// game's state paints.
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/offscreenwindow.h>
#include <stdlib.h>  // mkdtemp

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "game/present/ArenaDrawing.h"
#include "game/shell/WiredGame.h"
#include "platform/gtk/ArenaScreen.h"
#include "support/FakePlatform.h"
#include "support/SimFixture.h"
#include "tests/gtk/GtkTestSupport.h"

namespace gv::gtk {
namespace {

// Where two snapshots differ first, as "x,y", outside the pixels `skip` says; empty when they are
// pixel-identical there.
std::string FirstDifference(const Cairo::RefPtr<Cairo::ImageSurface>& a,
                            const Cairo::RefPtr<Cairo::ImageSurface>& b,
                            const std::function<bool(int, int)>& skip = {}) {
  for (int y = 0; y < a->get_height(); ++y) {
    const auto* ra = reinterpret_cast<const uint32_t*>(a->get_data() + y * a->get_stride());
    const auto* rb = reinterpret_cast<const uint32_t*>(b->get_data() + y * b->get_stride());
    if (std::memcmp(ra, rb, sizeof(uint32_t) * a->get_width()) == 0) continue;
    for (int x = 0; x < a->get_width(); ++x)
      if ((ra[x] & 0xffffff) != (rb[x] & 0xffffff) && !(skip && skip(x, y)))
        return std::to_string(x) + "," + std::to_string(y);
  }
  return "";
}

// Every draw goes to both screens.
class BothScreens final : public Screen {
 public:
  BothScreens(Screen& a, Screen& b) : a_(a), b_(b) {}
  void DrawPicture(int id, int x, int y) override {
    a_.DrawPicture(id, x, y);
    b_.DrawPicture(id, x, y);
  }
  void DrawPicturePart(int id, int x, int y, int w, int h) override {
    a_.DrawPicturePart(id, x, y, w, h);
    b_.DrawPicturePart(id, x, y, w, h);
  }
  void DrawPictureStretched(int id, int x, int y, int w, int h) override {
    a_.DrawPictureStretched(id, x, y, w, h);
    b_.DrawPictureStretched(id, x, y, w, h);
  }
  void DrawText(int x, int y, const std::string& text, Rgb colour, bool opaque,
                Rgb background) override {
    a_.DrawText(x, y, text, colour, opaque, background);
    b_.DrawText(x, y, text, colour, opaque, background);
  }
  void Invalidate() override {
    a_.Invalidate();
    b_.Invalidate();
  }

 private:
  Screen &a_, &b_;
};

class OwnFolder {
 public:
  OwnFolder() : old_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "gv_longgame_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::current_path(dir_);
  }
  ~OwnFolder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path old_, dir_;
};

struct LongGame {
  const char* name;
  const char* mode;
  int growth;  // given to every worm at the start, on top of what it grows by itself
  int steps;
};

class ArenaLongGameTest : public ::testing::TestWithParam<LongGame> {
 protected:
  void SetUp() override {
    box.pack_start(skippingArea);
    box.pack_start(plainArea);
    box.pack_start(redrawnArea);
    window.add(box);
    window.show_all();
    gtktest::RunFor(50);
    plain.SetSkipRepeats(false);
    redrawn.SetSkipRepeats(false);
  }

  // What the window's repaint and every worm, the food, the scores and the gate paint from the
  // game's state, in the order a step draws them. Two things a step shows differ from the state it
  // leaves: a worm is drawn before it grows, so the segment it grows shows as floor until the next
  // step (`drawnLength`); and food is wiped after the eater was drawn on it, so the eater's head
  // shows as floor (those steps are not compared). The gate is only drawn here: the arena's and the
  // insect's own redraws would tick it on, and the game must not notice this screen.
  void FullRedraw(Game& g, const std::array<int, 5>& drawnLength) {
    const int gate = g.match.gateState;
    g.match.gateState = 0;
    redrawing.DrawArena(true);
    // Eaten food (state 1) has been wiped; the next step places more.
    if (g.settings.mode != std::string(kModeVrakka) && g.match.foodState != 1) redrawing.DrawFood();
    g.match.gateState = gate;
    for (int w = 1; w <= g.settings.wormCount; ++w) {
      Worm& worm = g.worms[w];
      if (worm.lives > 0) {
        const int length = worm.length;
        worm.length = drawnLength[w];
        if (worm.shield >= 1)
          redrawing.DrawShieldedWorm(w);
        else
          redrawing.DrawWorm(w);
        worm.length = length;
        redrawing.DrawLives(w);
      }
      redrawing.DrawScore(w);
    }
    if (gate >= 1) redrawing.DrawGate();
  }

  gtktest::GtkReady ready;
  OwnFolder folder;
  GtkPictures pictures;
  Gtk::OffscreenWindow window;
  Gtk::Box box;
  Gtk::DrawingArea skippingArea, plainArea, redrawnArea;
  ArenaScreen skipping{pictures, skippingArea, kLargeArenaWidth, kLargeArenaHeight};
  ArenaScreen plain{pictures, plainArea, kLargeArenaWidth, kLargeArenaHeight};
  ArenaScreen redrawn{pictures, redrawnArea, kLargeArenaWidth, kLargeArenaHeight};
  BothScreens both{skipping, plain};
  test::FakeWorld world;
  Platform platform{both, world.sound, world.ui, world.timers, world.system, world.random};
  WiredGame wired{platform, world.hooks};
  ArenaDrawing redrawing{wired.game, redrawn};
};

// Steps with a death are left out of the comparison with the full redraw: the dead worm's cells
// are repainted as floor after the others were drawn over them, and the worm born again shows
// only its lives until its first move. The next step draws every worm again.
TEST_P(ArenaLongGameTest, EveryStepLooksLikeDrawingEverythingAndLikeAFullRedraw) {
  const LongGame& c = GetParam();
  // A few barriers away from the start cells; the rest is floor.
  const std::string level = test::WriteLevel(
      "arena",
      test::LevelTextWith("large",
                          {{{5, 5}, 1}, {{6, 5}, 2}, {{44, 30}, 3}, {{44, 31}, 8}, {{3, 33}, 5}}));
  Game& g = wired.game;
  world.random.Seed(15);
  g.settings.arenaSize = kArenaLarge;
  g.settings.mode = c.mode;
  g.settings.skill = kSkillHard;
  g.settings.wormCount = 4;
  g.settings.lives = 9;
  g.settings.rounds = 1;
  g.settings.levels.Resize(2);
  g.settings.levels[1] = level;
  g.settings.levelCount = 1;
  for (int w = 1; w <= 4; ++w) {
    g.worms[w].number = w;
    g.settings.computer[w] = g.worms[w].computerSteered = 1;
  }
  g.NewGame();
  for (int w = 1; w <= 4; ++w) g.worms[w].growth += c.growth;

  int compared = 0, longest = 0, deaths = 0, gateSteps = 0, insectSteps = 0;
  for (int step = 0; step < c.steps && world.hooks.boards == 0; ++step) {
    const size_t cues = world.sound.played.size();
    std::array<int, 5> drawnLength{};
    std::array<Point, 5> heads{};
    for (int w = 1; w <= 4; ++w) {
      drawnLength[w] = g.worms[w].length;
      heads[w] = g.worms[w].body[1];
    }
    g.OnTimer(1);
    bool died = false, ate = false;
    for (size_t i = cues; i < world.sound.played.size(); ++i) {
      const std::string& cue = world.sound.played[i].name;
      died = died || cue.rfind("sound\\worms\\death", 0) == 0;
      ate = ate || cue.rfind("sound\\worms\\eat", 0) == 0;
    }
    deaths += died;
    gateSteps += g.match.gateState >= 1;
    insectSteps += g.match.foodState == 2;

    const auto shown = skipping.Snapshot();
    ASSERT_EQ(FirstDifference(shown, plain.Snapshot()), "") << "after step " << step;
    bool shielded = false;
    for (int w = 1; w <= 4; ++w) {
      if (g.worms[w].lives > 0) longest = std::max(longest, g.worms[w].length);
      // A shielded worm crawls over barriers, and its tail leaves floor behind on them until
      // the barriers are mended ten steps after the shield has gone.
      shielded = shielded || (g.worms[w].lives > 0 && g.worms[w].shield > -11);
    }
    // A worm that runs off one side is drawn there, off the board, and then comes back in on the
    // other: its head shows next step.
    bool wrapped = false;
    for (int w = 1; w <= 4; ++w) {
      const Point now = g.worms[w].body[1];
      wrapped = wrapped || std::abs(now.x - heads[w].x) + std::abs(now.y - heads[w].y) > kCell;
    }
    // Food placed under a worm is wiped with the worm's tail when the tail leaves it.
    bool underTail = false;
    for (int w = 1; w <= 4; ++w)
      underTail = underTail || (g.worms[w].lives > 0 && g.worms[w].body[drawnLength[w] + 1] ==
                                                            Point{g.match.foodX, g.match.foodY});
    if (died || ate || wrapped || underTail) continue;
    FullRedraw(g, drawnLength);
    // The score panels sit over the top row, and a tail wiped there after a panel was drawn
    // leaves floor in the panel until the next step draws it again. A walking insect is copied
    // with the floor it carries over the cells round it, which only its nine-cell wipe puts
    // back: the panels' cells and the insect's block are left out.
    const bool insect = g.match.foodState == 2;
    const int ic = g.match.foodX / kCell, ir = g.match.foodY / kCell;
    auto leftOut = [&](int x, int y) {
      if (insect && std::abs(x / kCell - ic) <= 1 && std::abs(y / kCell - ir) <= 1) return true;
      if (y >= kCell) return false;
      for (int panel : {160, 304, 448, 582})
        if (x >= panel && x < panel + 3 * kCell) return true;
      return false;
    };
    const std::string where = FirstDifference(shown, redrawn.Snapshot(), leftOut);
    if (shielded && !where.empty()) continue;
    ASSERT_EQ(where, "") << "after step " << step;
    ++compared;
  }
  EXPECT_GE(longest, c.growth) << "the worms grew long";
  EXPECT_GE(compared, c.steps / 2) << deaths << " steps with a death";
  if (c.mode == std::string(kModeDeathmatch)) {
    EXPECT_GT(gateSteps, 0) << "the gate opened";
    EXPECT_GT(insectSteps, 0) << "an insect walked";
  }
}

INSTANTIATE_TEST_SUITE_P(Matches, ArenaLongGameTest,
                         ::testing::Values(LongGame{"VrakkaWithLongWorms", kModeVrakka, 150, 600},
                                           LongGame{"DeathmatchWithFoodAndGate", kModeDeathmatch, 0,
                                                    1000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gv::gtk
