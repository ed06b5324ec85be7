// Help on GTK: the read-me in a read-only field; the About box has a view of its own.
#include "game/dialogs/gtk/HelpAboutViews.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include "game/dialogs/HelpDlg.h"
#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/DialogKit.h"
#include "platform/gtk/ShownText.h"

namespace gv::gtk {

namespace {

// The field's own face: the dialog font is 10-point Times New Roman.
void UseSerifFont(Gtk::Widget& widget) {
  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      "textview, textview text { font-family: \"Times New Roman\", \"Liberation Serif\", "
      "\"DejaVu Serif\", serif; font-size: 10pt; }");
  widget.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace

void RunHelpDlg(Ui& ui, System& system) {
  CHelpDlg behaviour(ui, system);
  behaviour.OnInitDialog();  // ends the program when there is no help text

  ModalWindow window(CHelpDlg::kCaption);
  ApplyDarkColours(window, EditColour::Red);  // the read-only field is static text: red on black
  window.get_style_context()->add_class("gv-serif");
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  box->set_border_width(10);
  box->pack_start(*StaticText(CHelpDlg::kFileName), Gtk::PACK_SHRINK);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  scroller->set_overlay_scrolling(false);  // a scroll bar that is always there, as on the edit
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  scroller->set_size_request(560, 400);
  auto* field = Gtk::make_managed<Gtk::TextView>();
  field->set_editable(false);
  field->set_cursor_visible(false);
  // Broken between words, and inside a word too long for a line: the box keeps its width.
  field->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  field->set_left_margin(4);
  field->set_right_margin(4);
  UseSerifFont(*field);
  field->get_buffer()->set_text(ShownText(behaviour.readmeText));
  scroller->add(*field);
  box->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  auto* ok = Gtk::make_managed<Gtk::Button>("OK");
  ok->set_halign(Gtk::ALIGN_CENTER);
  ok->set_size_request(80, -1);
  ok->set_can_default(true);
  ok->signal_clicked().connect([&window] { window.Close(); });
  box->pack_start(*ok, Gtk::PACK_SHRINK);
  window.add(*box);
  window.set_default(*ok);
  ok->grab_focus();
  window.RunModal();
}

}  // namespace gv::gtk
