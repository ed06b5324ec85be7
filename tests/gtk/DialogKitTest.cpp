// The dialogs' kit on a display: a flash of an edit field's text colour reaches the screen,
// wherever the field stands in its window.
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/offscreenwindow.h>

#include "game/dialogs/gtk/DialogKit.h"
#include "tests/gtk/GtkTestSupport.h"

namespace gv::gtk {
namespace {

// Pixels of `entry`'s area in `window`'s picture whose colour is near `colour`.
int PixelsOf(Gtk::OffscreenWindow& window, Gtk::Entry& entry, Rgb colour) {
  Glib::RefPtr<Gdk::Pixbuf> shot = window.get_pixbuf();
  const Gtk::Allocation at = entry.get_allocation();
  const int channels = shot->get_n_channels(), stride = shot->get_rowstride();
  const guint8* pixels = shot->get_pixels();
  int count = 0;
  for (int y = at.get_y(); y < at.get_y() + at.get_height() && y < shot->get_height(); ++y)
    for (int x = at.get_x(); x < at.get_x() + at.get_width() && x < shot->get_width(); ++x) {
      const guint8* p = pixels + y * stride + x * channels;
      if (std::abs(p[0] - colour.r) < 40 && std::abs(p[1] - colour.g) < 40 &&
          std::abs(p[2] - colour.b) < 40)
        ++count;
    }
  return count;
}

TEST(DialogKit, FlashedTextIsDrawnInItsNewColourWhereverTheFieldStands) {
  gtktest::EnsureGtk();
  constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0};
  for (int above : {0, 1, 3}) {
    SCOPED_TRACE(above);
    Gtk::OffscreenWindow window;
    Gtk::Box box(Gtk::ORIENTATION_VERTICAL, 6);
    box.set_border_width(17);
    std::vector<std::unique_ptr<Gtk::Label>> labels;
    for (int i = 0; i < above; ++i) {
      labels.push_back(std::make_unique<Gtk::Label>("a line above the field"));
      box.pack_start(*labels.back(), Gtk::PACK_SHRINK);
    }
    Gtk::Entry field;
    field.set_text("WWWWWWWW");
    box.pack_start(field, Gtk::PACK_SHRINK);
    window.add(box);
    PaintText(field, kRed);
    window.show_all();
    ASSERT_TRUE(gtktest::RunUntil([&] { return PixelsOf(window, field, kRed) > 20; }, 3000));
    FlashText(field, kGreen);
    EXPECT_TRUE(gtktest::RunUntil([&] { return PixelsOf(window, field, kGreen) > 20; }, 3000));
    EXPECT_EQ(PixelsOf(window, field, kRed), 0);
  }
}

}  // namespace
}  // namespace gv::gtk
