// The game's pictures as the player sees them. The lives figure reads on its own worm's head:
// drawn the way the game draws it (at the head's top-left corner, in the worm's lives colour, over
// the head picture), whichever way the head looks, the head behind the figure is far enough from
// the figure's colour in brightness. The title picture shows its four worms whole.
#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/offscreenwindow.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/resources/Pictures.h"
#include "platform/gtk/ArenaScreen.h"
#include "tests/gtk/GtkTestSupport.h"

namespace gv::gtk {
namespace {

double Linear(int v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance, as contrast between text and its ground is measured.
double Luminance(int r, int g, int b) {
  return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Channels {
  int r, g, b;
};

Channels At(const Cairo::RefPtr<Cairo::ImageSurface>& s, int x, int y) {
  const uint32_t p = reinterpret_cast<const uint32_t*>(s->get_data() + y * s->get_stride())[x];
  return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}

class LivesFigure : public ::testing::Test {
 protected:
  void SetUp() override {
    window.add(area);
    window.show_all();
    gtktest::RunFor(20);
  }

  // The contrast between the figure of `lives` in `colour` and the mean brightness of the head
  // picture `head` under the figure's strokes.
  double FigureContrast(int head, Rgb colour, int lives) {
    screen.Resize(48, 16);
    screen.DrawPicture(head, 0, 0);
    // The same text once more on black beside the head: where it lands are the figure's strokes.
    screen.DrawText(16, 0, std::to_string(lives) + "   ", {255, 255, 255}, false, {0, 0, 0});
    auto shot = screen.Snapshot();
    shot->flush();
    double sum = 0;
    int strokes = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if (At(shot, 16 + x, y).g < 128) continue;
        const Channels c = At(shot, x, y);
        sum += Luminance(c.r, c.g, c.b);
        ++strokes;
      }
    EXPECT_GT(strokes, 8) << "the figure " << lives << " left no strokes";
    return Contrast(Luminance(colour.r, colour.g, colour.b), strokes ? sum / strokes : 0);
  }

  gtktest::GtkReady ready;
  GtkPictures pictures;
  Gtk::OffscreenWindow window;
  Gtk::DrawingArea area;
  ArenaScreen screen{pictures, area, 48, 16};
};

TEST_F(LivesFigure, ReadsOnItsOwnHeadWhicheverWayItLooks) {
  struct Case {
    const char* worm;
    std::array<int, 4> heads;  // looking right, left, up, down
    Rgb colour;
  };
  const Case cases[] = {
      {"green", {144, 143, 145, 142}, {0, 255, 0}},
      {"orange", {196, 195, 197, 205}, {207, 102, 7}},
      {"blue", {217, 216, 218, 226}, {0, 0, 100}},
      {"red", {229, 228, 230, 238}, {134, 0, 0}},
      // a bonus game: the grey worm with its grey figure
      {"grey", {241, 240, 242, 250}, {230, 230, 230}},
  };
  for (const Case& c : cases)
    for (int head : c.heads) {
      double least = 100;
      for (int lives = 0; lives <= 9; ++lives)
        least = std::min(least, FigureContrast(head, c.colour, lives));
      EXPECT_GE(least, 2.0) << c.worm << " head " << head;
    }
}

// The worms crawl on a strip of floor along the picture's bottom (from row 100): none of them
// reaches the picture's left or right edge, where it would be cut off, so the strip's outer
// columns are bare floor tiles.
TEST(TitlePicture, ShowsEveryWormWhole) {
  gtktest::EnsureGtk();
  GtkPictures pictures;
  const auto title = pictures.Get(pic::kTitle);
  const auto floor = pictures.Get(pic::kFloor);
  ASSERT_TRUE(title && floor);
  ASSERT_EQ(title->get_width(), 236);
  ASSERT_EQ(title->get_height(), 136);
  title->flush();
  floor->flush();
  constexpr int kStripTop = 100, kEdge = 4;
  for (int i = 0; i < 2 * kEdge; ++i) {
    const int x = i < kEdge ? i : 235 - (i - kEdge);
    int covered = 0;
    for (int y = kStripTop; y < 136; ++y) {
      const Channels a = At(title, x, y), b = At(floor, x % 16, (y - kStripTop) % 16);
      covered += a.r != b.r || a.g != b.g || a.b != b.b;
    }
    EXPECT_EQ(covered, 0) << "column " << x << " of the floor strip is not bare floor";
  }
}

// Pixels in which two 16 x 16 pictures differ.
int Differing(const Cairo::RefPtr<Cairo::ImageSurface>& a,
              const Cairo::RefPtr<Cairo::ImageSurface>& b) {
  a->flush();
  b->flush();
  int n = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const Channels p = At(a, x, y), q = At(b, x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b;
    }
  return n;
}

// With the markings on a shielded worm and a corpse are drawn from the yellow and grey sets in
// each worm's marked form: every one is there, and the bodies of green, orange and blue show
// patterns that differ from each other and from the plain piece (red is plain).
TEST(MarkedPictures, ShieldAndCorpseSetsCarryEachWormsPattern) {
  gtktest::EnsureGtk();
  GtkPictures pictures;
  for (const pic::WormSet* shared : {&pic::kYellowSet, &pic::kGreySet})
    for (int slot = 0; slot < 12; ++slot) {
      const int id = (*shared)[slot];
      const auto plain = pictures.Get(id);
      ASSERT_TRUE(plain) << id;
      std::array<Cairo::RefPtr<Cairo::ImageSurface>, 4> marked;
      for (int k = 0; k < 4; ++k) {
        marked[k] = pictures.Get(pic::MarkedSharedPicture(id, k));
        ASSERT_TRUE(marked[k]) << "no picture " << pic::MarkedSharedPicture(id, k);
      }
      if (slot < 4) continue;  // heads stay clear for the lives figure
      for (int k = 0; k < 3; ++k) {
        EXPECT_GT(Differing(marked[k], plain), 8) << "worm " << k + 1 << " on " << id;
        for (int j = k + 1; j < 3; ++j)
          EXPECT_GT(Differing(marked[k], marked[j]), 8) << "worms " << k + 1 << ", " << j + 1;
      }
    }
}

}  // namespace
}  // namespace gv::gtk
