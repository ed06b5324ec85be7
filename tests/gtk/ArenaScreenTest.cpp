// The arena surface: pictures land pixel for pixel where they are drawn, clipped at the edges,
// only the changed rectangle is redrawn, texts have the box and colours asked for (the countdown's
// large enough to read in its frame), and on a window
// of the display the screen shows what the surface holds, however it got there.
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/offscreenwindow.h>
#include <gtkmm/window.h>

#include "game/resources/Pictures.h"
#include "platform/gtk/ArenaScreen.h"
#include "tests/gtk/GtkTestSupport.h"

// Last: Xlib's macros would stand in the way of the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

namespace gv::gtk {
namespace {

uint32_t PixelOf(const Cairo::RefPtr<Cairo::ImageSurface>& s, int x, int y) {
  s->flush();
  const auto* row = s->get_data() + y * s->get_stride();
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
}

Rgb RgbOf(uint32_t p) { return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)}; }

class ArenaScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.add(area);
    window.show_all();
    gtktest::RunFor(50);
  }

  // Every pixel of the w x h area at (x, y) of the surface equals the picture's from (px, py).
  ::testing::AssertionResult Shows(int id, int x, int y, int w, int h, int px = 0, int py = 0) {
    auto picture = pictures.Get(id);
    auto shot = screen.Snapshot();
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (PixelOf(shot, x + i, y + j) != PixelOf(picture, px + i, py + j))
          return ::testing::AssertionFailure()
                 << "pixel (" << x + i << ", " << y + j << ") differs";
    return ::testing::AssertionSuccess();
  }

  gtktest::GtkReady ready;
  GtkPictures pictures;
  Gtk::OffscreenWindow window;
  Gtk::DrawingArea area;
  ArenaScreen screen{pictures, area, 640, 464};
};

TEST_F(ArenaScreenTest, PicturesLandPixelForPixelAndAreClippedAtTheEdges) {
  ASSERT_TRUE(pictures.Get(pic::kFood));
  screen.DrawPicture(pic::kFood, 48, 32);
  EXPECT_TRUE(Shows(pic::kFood, 48, 32, 16, 16));
  auto shot = screen.Snapshot();
  EXPECT_EQ(PixelOf(shot, 47, 32), 0u) << "nothing left of the picture";
  EXPECT_EQ(PixelOf(shot, 64, 47), 0u) << "nothing right of it";

  screen.DrawPicture(pic::kFood, -8, -4);  // half off the top-left corner
  EXPECT_TRUE(Shows(pic::kFood, 0, 0, 8, 12, 8, 4));
  screen.DrawPicture(pic::kFood, 632, 456);  // half off the bottom-right corner
  EXPECT_TRUE(Shows(pic::kFood, 632, 456, 8, 8));
  screen.DrawPicture(pic::kFood, 700, 10);  // wholly outside: nothing happens
}

TEST_F(ArenaScreenTest, APartIsTheTopLeftOfThePictureAndAMissingPictureDrawsNothing) {
  screen.DrawPicture(pic::kFloor, 160, 160);
  screen.DrawPicturePart(pic::kFood, 160, 160, 10, 6);
  EXPECT_TRUE(Shows(pic::kFood, 160, 160, 10, 6));
  EXPECT_TRUE(Shows(pic::kFloor, 170, 160, 6, 16, 10, 0));
  EXPECT_TRUE(Shows(pic::kFloor, 160, 166, 10, 10, 0, 6));

  screen.DrawPicture(9999, 0, 0);
  screen.DrawPicturePart(9999, 0, 0, 16, 16);
  screen.DrawPictureStretched(9999, 0, 0, 32, 32);
  auto shot = screen.Snapshot();
  EXPECT_EQ(PixelOf(shot, 0, 0), 0u);
}

TEST_F(ArenaScreenTest, StretchedPicturesKeepTheirPixelsWhenEnlarged) {
  screen.DrawPictureStretched(pic::kFood, 0, 0, 32, 32);
  auto food = pictures.Get(pic::kFood);
  auto shot = screen.Snapshot();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(PixelOf(shot, x, y), PixelOf(food, x / 2, y / 2)) << x << "," << y;
}

TEST_F(ArenaScreenTest, OnlyTheChangedRectangleIsRedrawn) {
  ASSERT_TRUE(gtktest::RunUntil(
      [&] { return !gdk_window_get_update_area(area.get_window()->gobj()); }, 1000));
  screen.DrawPicture(pic::kFood, 48, 32);
  screen.DrawPicture(pic::kFood, 630, 10);  // clipped: only its visible part counts
  cairo_region_t* region = gdk_window_get_update_area(area.get_window()->gobj());
  ASSERT_TRUE(region);
  cairo_rectangle_int_t box;
  cairo_region_get_extents(region, &box);
  EXPECT_EQ(cairo_region_num_rectangles(region), 2);
  cairo_region_destroy(region);
  EXPECT_EQ(box.x, 48);
  EXPECT_EQ(box.y, 10);
  EXPECT_EQ(box.x + box.width, 640);
  EXPECT_EQ(box.y + box.height, 48);
}

TEST_F(ArenaScreenTest, InvalidateRunsTheRepaintAtTheNextDraw) {
  int repaints = 0;
  screen.SetRepaint([&] {
    ++repaints;
    screen.DrawPicture(pic::kFloor, 0, 0);
  });
  gtktest::RunFor(50);
  EXPECT_EQ(repaints, 0) << "exposing alone copies the surface";
  screen.Invalidate();
  EXPECT_EQ(repaints, 0) << "the repaint waits for the paint handler";
  ASSERT_TRUE(gtktest::RunUntil([&] { return repaints > 0; }, 1000));
  gtktest::RunFor(50);
  EXPECT_EQ(repaints, 1);
  EXPECT_TRUE(Shows(pic::kFloor, 0, 0, 16, 16));
}

// The countdown's figures read at arm's length: at least 22 pixels tall, and the three characters
// at (109, 60), their box included, inside the black field of the get-ready picture's frame.
TEST_F(ArenaScreenTest, CountdownFiguresAreLargeAndStayInTheFrame) {
  const Rgb red{255, 0, 0}, black{0, 0, 0};
  screen.DrawPicture(pic::kGetReady, 0, 0);
  const auto before = screen.Snapshot();
  for (const char* text : {" 3 ", " 10"}) {
    SCOPED_TRACE(text);
    screen.DrawLargeText(109, 60, text, red, true, black);
    const auto shot = screen.Snapshot();
    int top = 9999, bottom = -1;
    for (int y = 0; y < 136; ++y)
      for (int x = 0; x < 236; ++x) {
        const uint32_t now = PixelOf(shot, x, y), was = PixelOf(before, x, y);
        if (now == was) continue;
        // Only the field's black pixels change: the frame around it stays.
        ASSERT_EQ(was, 0u) << "the text's box covers (" << x << ", " << y << ") of the frame";
        if (RgbOf(now).r > 128) top = std::min(top, y), bottom = std::max(bottom, y);
      }
    EXPECT_GE(bottom - top + 1, 22) << "figures " << bottom - top + 1 << " pixels tall";
  }
}

TEST_F(ArenaScreenTest, TextIsAboutSixteenPixelsHighWithAnOpaqueBoxOrNone) {
  const Rgb green{0, 255, 0}, panel{11, 100, 69}, grey{200, 200, 200};
  // Transparent text over a grey field: only glyph pixels change.
  {
    auto cr = Cairo::Context::create(screen.Surface());
    cr->set_source_rgb(grey.r / 255.0, grey.g / 255.0, grey.b / 255.0);
    cr->rectangle(100, 100, 60, 30);
    cr->fill();
  }
  screen.DrawText(100, 100, "88", green, false, panel);
  auto shot = screen.Snapshot();
  int greenPixels = 0, panelPixels = 0;
  for (int y = 100; y < 130; ++y)
    for (int x = 100; x < 160; ++x) {
      const Rgb p = RgbOf(PixelOf(shot, x, y));
      greenPixels += p != grey;
      panelPixels += p == panel;
      ASSERT_TRUE(p == grey || p.g > p.r) << "only the grey field and green glyph pixels";
    }
  EXPECT_GT(greenPixels, 20) << "glyph pixels";
  EXPECT_EQ(panelPixels, 0) << "no box behind transparent text";

  // Opaque: the box is the text's cell, the width of four characters and about 16 pixels high.
  screen.DrawText(300, 200, "12  ", green, true, panel);
  shot = screen.Snapshot();
  int top = 9999, bottom = -1, left = 9999, right = -1;
  for (int y = 190; y < 230; ++y)
    for (int x = 290; x < 360; ++x)
      if (PixelOf(shot, x, y) != 0) {
        top = std::min(top, y), bottom = std::max(bottom, y);
        left = std::min(left, x), right = std::max(right, x);
      }
  EXPECT_EQ(top, 200);
  EXPECT_EQ(left, 300);
  EXPECT_NEAR(bottom - top + 1, 16, 2);
  EXPECT_NEAR(right - left + 1, 32, 4);
  EXPECT_EQ(RgbOf(PixelOf(shot, right, bottom)), panel) << "the trailing blanks are box";

  // Drawn partly above the surface (the score panels sit at y = -3): clipped, no harm.
  screen.DrawText(48, -3, "7   ", green, true, panel);
  shot = screen.Snapshot();
  EXPECT_EQ(RgbOf(PixelOf(shot, 75, 0)), panel) << "a blank's box on the top row";
}

// The arena in a window on the display, below a strip, as in the game's window under its menu.
class ArenaOnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strip.set_size_request(640, 23);
    box.pack_start(strip, false, false);
    box.pack_start(area, false, false);
    window.add(box);
    window.set_resizable(false);
  }

  void ShowAndSettle() {
    window.show_all();
    ASSERT_TRUE(gtktest::RunUntil([&] { return area.get_window() && area.get_mapped(); }, 3000));
    gtktest::RunFor(300);
  }

  // The number of the area's pixels on screen that are not the surface's (all of them when the
  // screen cannot be read). The screen is read from the display itself: what the toolkit holds of
  // a window may be older.
  int PixelsOffTheSurface() {
    gtktest::RunFor(100);
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    int x = 0, y = 0;
    gdk_window_get_origin(area.get_window()->gobj(), &x, &y);
    XImage* seen =
        XGetImage(display, DefaultRootWindow(display), x, y, 640, 464, AllPlanes, ZPixmap);
    if (!seen) return 640 * 464;
    auto shot = screen.Snapshot();
    int off = 0;
    for (int j = 0; j < 464; ++j)
      for (int i = 0; i < 640; ++i)
        off += (XGetPixel(seen, i, j) & 0xffffff) != PixelOf(shot, i, j);
    XDestroyImage(seen);
    return off;
  }

  gtktest::GtkReady ready;
  GtkPictures pictures;
  Gtk::Window window;
  Gtk::Box box{Gtk::ORIENTATION_VERTICAL};
  Gtk::DrawingArea strip, area;
  ArenaScreen screen{pictures, area, 640, 464};
};

TEST_F(ArenaOnScreenTest, TheScreenShowsTheSurfaceAfterEveryKindOfDrawing) {
  ShowAndSettle();
  EXPECT_EQ(PixelsOffTheSurface(), 0) << "the first frame";
  // Cells all over the arena in one turn of the loop, as a step of four worms draws them, a part, a
  // stretched picture and a text; then a turn with one cell.
  for (int i = 0; i < 40; ++i) screen.DrawPicture(i % 2 ? pic::kFood : pic::kFloor, 16 * i, 12 * i);
  screen.DrawPicture(pic::kFood, 630, 455);  // clipped at the corner
  screen.DrawPicturePart(pic::kTitle, 200, 100, 50, 30);
  screen.DrawPictureStretched(pic::kFood, 400, 300, 48, 32);
  screen.DrawText(48, -3, "7   ", Rgb{0, 255, 0}, true, Rgb{11, 100, 69});
  EXPECT_EQ(PixelsOffTheSurface(), 0) << "a turn of many changes";
  screen.DrawPicture(pic::kFood, 320, 224);
  EXPECT_EQ(PixelsOffTheSurface(), 0) << "a single cell";
}

}  // namespace
}  // namespace gv::gtk
