// A picture drawn on a cell that already shows it is skipped, and the screen still looks exactly
// as if every draw had been made.
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/offscreenwindow.h>

#include <cstring>

#include "game/resources/Pictures.h"
#include "platform/gtk/ArenaScreen.h"
#include "tests/gtk/GtkTestSupport.h"

namespace gv::gtk {
namespace {

bool SamePixels(const Cairo::RefPtr<Cairo::ImageSurface>& a,
                const Cairo::RefPtr<Cairo::ImageSurface>& b) {
  a->flush();
  b->flush();
  for (int y = 0; y < a->get_height(); ++y) {
    const auto* ra = reinterpret_cast<const uint32_t*>(a->get_data() + y * a->get_stride());
    const auto* rb = reinterpret_cast<const uint32_t*>(b->get_data() + y * b->get_stride());
    for (int x = 0; x < a->get_width(); ++x)
      if ((ra[x] & 0xffffff) != (rb[x] & 0xffffff)) return false;
  }
  return true;
}

class ArenaScreenRepeatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.pack_start(skipping);
    box.pack_start(plain);
    window.add(box);
    window.show_all();
    gtktest::RunFor(50);
    full.SetSkipRepeats(false);
  }

  gtktest::GtkReady ready;
  GtkPictures pictures;
  Gtk::OffscreenWindow window;
  Gtk::Box box;
  Gtk::DrawingArea skipping, plain;
  ArenaScreen memo{pictures, skipping, 640, 464};
  ArenaScreen full{pictures, plain, 640, 464};
};

TEST_F(ArenaScreenRepeatsTest, ARepeatedPictureOnACellIsNotCopiedAgain) {
  memo.DrawPicture(pic::kFood, 32, 48);
  // Paint behind the screen's back: a skipped draw leaves this as it is.
  {
    auto cr = Cairo::Context::create(memo.Surface());
    cr->set_source_rgb(1, 0, 1);
    cr->rectangle(32, 48, 4, 4);
    cr->fill();
  }
  memo.DrawPicture(pic::kFood, 32, 48);
  auto shot = memo.Snapshot();
  const auto* row = reinterpret_cast<const uint32_t*>(shot->get_data() + 48 * shot->get_stride());
  EXPECT_EQ(row[32] & 0xffffff, 0xff00ffu) << "the second copy was skipped";

  // Anything drawn across the cell makes it unknown again: the next copy is made.
  memo.DrawText(40, 50, "1", {0, 255, 0}, false, {});
  memo.DrawPicture(pic::kFood, 32, 48);
  full.DrawPicture(pic::kFood, 32, 48);
  shot = memo.Snapshot();
  row = reinterpret_cast<const uint32_t*>(shot->get_data() + 48 * shot->get_stride());
  EXPECT_NE(row[32] & 0xffffff, 0xff00ffu);
  EXPECT_TRUE(SamePixels(memo.Snapshot(), full.Snapshot()));
}

// A long stream of arena-like draws, most of them repeats, with parts, stretched pictures, large
// pictures, texts and draws off the raster in between: both screens stay pixel-identical.
TEST_F(ArenaScreenRepeatsTest, SkippingRepeatsLooksExactlyLikeDrawingEverything) {
  const int cellPictures[] = {pic::kFloor,         pic::kFood,        pic::kBarrier[1],
                              pic::kBarrier[4],    pic::kGreenSet[0], pic::kGreenSet[5],
                              pic::kOrangeSet[11], pic::kBlueSet[6],  pic::kRedSet[2],
                              pic::kGate[0],       pic::kGate[3],     pic::kInsectA[1][1]};
  CRandom random;
  random.Seed(20261224);
  auto pick = [&](int n) { return random.Next() % n; };
  for (int op = 0; op < 6000; ++op) {
    const int kind = pick(100);
    auto both = [&](auto draw) {
      draw(memo);
      draw(full);
    };
    if (kind < 80) {
      const int id = cellPictures[pick(12)];
      const int x = 16 * pick(40), y = 16 * pick(29);
      both([&](ArenaScreen& s) { s.DrawPicture(id, x, y); });
    } else if (kind < 85) {
      const int x = pick(640) - 8, y = pick(464) - 8;  // off the raster, even off the surface
      both([&](ArenaScreen& s) { s.DrawPicture(pic::kFood, x, y); });
    } else if (kind < 90) {
      const int x = 16 * pick(40) + pick(16), y = 16 * pick(29);
      const int ant = pic::kInsectA[2][pick(8) + 1];
      both([&](ArenaScreen& s) { s.DrawPicturePart(ant, x, y, 16, 16); });
    } else if (kind < 93) {
      const int x = pick(600), y = pick(430);
      both([&](ArenaScreen& s) { s.DrawPictureStretched(pic::kFood, x, y, 32, 24); });
    } else if (kind < 95) {
      both([&](ArenaScreen& s) { s.DrawPicture(pic::kWallVertical, 624, 0); });
    } else {
      const int x = pick(640), y = pick(464) - 3;
      const bool opaque = pick(2) == 0;
      const std::string text = std::to_string(pick(1000));
      both([&](ArenaScreen& s) { s.DrawText(x, y, text, {255, 107, 36}, opaque, {11, 100, 69}); });
    }
    if (op % 250 == 249) {
      ASSERT_TRUE(SamePixels(memo.Snapshot(), full.Snapshot())) << "after " << op;
    }
  }
  memo.Resize(800, 560);
  full.Resize(800, 560);
  memo.DrawPicture(pic::kFood, 0, 0);
  full.DrawPicture(pic::kFood, 0, 0);
  EXPECT_TRUE(SamePixels(memo.Snapshot(), full.Snapshot())) << "a resize forgets every cell";
}

}  // namespace
}  // namespace gv::gtk
