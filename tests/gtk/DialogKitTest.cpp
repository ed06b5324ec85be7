// The dialogs' kit on a display: a flash of an edit field's text colour reaches the screen,
// wherever the field stands in its window; the dark style stays inside the dialog's content, off
// a title bar that the window draws itself (as on Wayland).
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/offscreenwindow.h>

#include "game/dialogs/gtk/DarkColours.h"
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

// Every widget under `widget`, its internal ones (a title bar's) included.
void AllWidgets(Gtk::Widget& widget, std::vector<Gtk::Widget*>& out) {
  out.push_back(&widget);
  if (auto* c = dynamic_cast<Gtk::Container*>(&widget))
    c->forall([&out](Gtk::Widget& child) { AllWidgets(child, out); });
}

Gdk::RGBA Background(Gtk::Widget& w) {
  Gdk::RGBA colour;
  gtk_style_context_get(w.get_style_context()->gobj(),
                        gtk_style_context_get_state(w.get_style_context()->gobj()),
                        "background-color", &colour, nullptr);
  return colour;
}

TEST(DarkColours, TheStyleStaysOffATitleBarTheWindowDrawsItself) {
  gtktest::EnsureGtk();
  // The title bar drawn by the window, as Wayland has it.
  g_setenv("GTK_CSD", "1", true);
  for (bool serif : {false, true}) {
    SCOPED_TRACE(serif);
    ModalDialog dlg("Single Player Options");
    ApplyDarkColours(dlg, EditColour::Green);
    if (serif) dlg.get_style_context()->add_class("gv-serif");
    Gtk::Label text("Skill Level");
    dlg.get_content_area()->pack_start(text);
    dlg.show_all();
    gtktest::RunFor(100);
    std::vector<Gtk::Widget*> all;
    AllWidgets(dlg, all);
    Gtk::Widget* bar = nullptr;
    for (Gtk::Widget* w : all)
      if (w->get_style_context()->has_class("titlebar")) bar = w;
    // Under X the window manager draws the title bar even so: a test for the Wayland run.
    if (!bar) GTEST_SKIP() << "no title bar of the window's own on this display";
    std::vector<Gtk::Widget*> inBar;
    AllWidgets(*bar, inBar);
    for (Gtk::Widget* w : inBar) {
      const Gdk::RGBA colour =
          w->get_style_context()->get_color(w->get_style_context()->get_state());
      EXPECT_FALSE(colour.get_red() > 0.9 && colour.get_green() < 0.1)
          << G_OBJECT_TYPE_NAME(w->gobj()) << " in the title bar is drawn red";
      const Gdk::RGBA back = Background(*w);
      EXPECT_FALSE(back.get_alpha() > 0.5 &&
                   back.get_red() + back.get_green() + back.get_blue() < 0.05)
          << G_OBJECT_TYPE_NAME(w->gobj()) << " in the title bar is black";
      if (auto* label = dynamic_cast<Gtk::Label*>(w)) {
        const std::string family = label->get_pango_context()->get_font_description().get_family();
        EXPECT_EQ(family.find("Times"), std::string::npos) << "the title in the dialogs' serif";
      }
    }
    // The content keeps the dark style.
    const Gdk::RGBA red =
        text.get_style_context()->get_color(text.get_style_context()->get_state());
    EXPECT_GT(red.get_red(), 0.9);
    EXPECT_LT(red.get_green(), 0.1);
    dlg.hide();
  }
  g_unsetenv("GTK_CSD");
}

}  // namespace
}  // namespace gv::gtk
