// The dark colour scheme as one GTK style sheet, installed once for the whole screen and switched
// on per dialog by style classes.
#include "game/dialogs/gtk/DarkColours.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <set>

namespace gv::gtk {

namespace {

constexpr const char* kCss = R"css(
.gv-dark { background-color: #000000; background-image: none; }
.gv-dark > :not(.titlebar):not(decoration), .gv-dark > :not(.titlebar):not(decoration) scrolledwindow, .gv-dark > :not(.titlebar):not(decoration) viewport, .gv-dark > :not(.titlebar):not(decoration) box, .gv-dark > :not(.titlebar):not(decoration) grid,
.gv-dark > :not(.titlebar):not(decoration) fixed { background-color: #000000; color: #00ff00; background-image: none; }
.gv-dark > :not(.titlebar):not(decoration) label { color: #ff0000; background-color: #000000; }
.gv-dark > :not(.titlebar):not(decoration) label.gv-dialog-text { color: #00ff00; }
.gv-dark > :not(.titlebar):not(decoration) button label { color: inherit; background-color: transparent; }
.gv-dark.gv-edit-green > :not(.titlebar):not(decoration) entry, .gv-dark.gv-edit-green > :not(.titlebar):not(decoration) textview text {
  color: #00ff00; background-color: #000000; background-image: none; caret-color: #00ff00; }
.gv-dark.gv-edit-red > :not(.titlebar):not(decoration) entry, .gv-dark.gv-edit-red > :not(.titlebar):not(decoration) textview text {
  color: #ff0000; background-color: #000000; background-image: none; caret-color: #ff0000; }
.gv-dark > :not(.titlebar):not(decoration) textview { background-color: #000000; }
.gv-dark > :not(.titlebar):not(decoration) .gv-big-font, .gv-dark > :not(.titlebar):not(decoration) .gv-big-font text { font-family: Sans; font-weight: bold; font-size: 16px; }
.gv-dark.gv-serif > :not(.titlebar):not(decoration) label { font-family: "Times New Roman", "Liberation Serif", "DejaVu Serif Condensed", serif; font-size: 10pt; }
.gv-dark > :not(.titlebar):not(decoration) entry.gv-borderless { border: none; box-shadow: none; outline: none; }
)css";

}  // namespace

void InstallStyleSheet(const char* css, int priority) {
  static std::set<const char*> installed;
  if (installed.count(css)) return;
  auto screen = Gdk::Screen::get_default();
  if (!screen) return;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(css);
  Gtk::StyleContext::add_provider_for_screen(screen, provider, priority);
  installed.insert(css);
}

void ApplyDarkColours(Gtk::Widget& dialog, EditColour edits) {
  InstallStyleSheet(kCss, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  auto style = dialog.get_style_context();
  style->add_class("gv-dark");
  if (edits == EditColour::Green) style->add_class("gv-edit-green");
  if (edits == EditColour::Red) style->add_class("gv-edit-red");
}

}  // namespace gv::gtk
