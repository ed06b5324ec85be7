// The message of the day's window: the framed white area with the light bulb and the headline, the
// message below it, the check box that stays checked and the button that goes on into the game.
#include "game/online/gtk/MessageOfTheDay.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/dialog.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <pangomm/layout.h>

#include "platform/gtk/GtkUi.h"
#include "platform/gtk/KeyFileSettings.h"
#include "platform/gtk/TopWindow.h"

namespace gv::gtk {
namespace {

constexpr int kAreaWidth = 340;
constexpr int kMessageHeight = 110;

// Text as shown: a carriage return a Windows-made news file left at a line's end is not drawn.
std::string Shown(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void PaintPictureArea(const Cairo::RefPtr<Cairo::Context>& cr, Gtk::Widget& area,
                      GtkPictures& pictures, const CMotdDlg& dialog) {
  const MotdPicture picture = dialog.Paint(area.get_allocated_width(), area.get_allocated_height());
  cr->set_source_rgb(1, 1, 1);
  cr->rectangle(0, 0, picture.width, picture.height);
  cr->fill();
  if (const auto& bulb = pictures.Get(picture.bulbId)) {
    cr->set_source(bulb, 0, 0);
    cr->paint();
  }
  auto layout = area.create_pango_layout(Shown(picture.headline));
  layout->set_width(picture.stripWidth * Pango::SCALE);
  layout->set_ellipsize(Pango::ELLIPSIZE_END);
  layout->set_single_paragraph_mode(true);
  int textWidth = 0, textHeight = 0;
  layout->get_pixel_size(textWidth, textHeight);
  cr->set_source_rgb(0, 0, 0);
  cr->move_to(picture.stripX, picture.stripY + (picture.stripHeight - textHeight) / 2);
  layout->show_in_cairo_context(cr);
}

void ShowFresh(System& system, const std::function<void()>& mapped) {
  GtkUi ui;
  CurlTransport transport(AskServerPassword);
  KeyFileSettings settings(KeyFileSettings::DefaultPath());
  OnlineContext online{transport, ui, system, settings};
  CMotdDlg dialog(online);
  RunMotdDlg(dialog, GtkPictures::Shared(), mapped);
}

}  // namespace

void RunMotdDlg(CMotdDlg& dialog, GtkPictures& pictures, const std::function<void()>& mapped) {
  Gtk::Dialog window;
  window.set_title(CMotdDlg::kTitle);
  window.set_modal(true);
  window.set_resizable(false);
  PlaceOver(window, CurrentTopWindow());

  auto* content = window.get_content_area();
  content->set_border_width(10);
  content->set_spacing(10);

  // The frame holds one white field: the picture area on top, the message below it.
  Gtk::Frame frame;
  frame.set_shadow_type(Gtk::SHADOW_IN);
  Gtk::EventBox white;
  auto css = Gtk::CssProvider::create();
  css->load_from_data("* { background-color: #ffffff; color: #000000; }");
  white.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  Gtk::Box field(Gtk::ORIENTATION_VERTICAL);
  Gtk::DrawingArea picture;
  picture.set_size_request(kAreaWidth, kBulbHeight);
  picture.signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>& cr) {
    PaintPictureArea(cr, picture, pictures, dialog);
    return true;
  });
  Gtk::Label message(Shown(dialog.tipText));
  message.set_line_wrap(true);
  // A word longer than a line is broken too: the window keeps its width.
  message.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  message.set_max_width_chars(48);
  message.set_xalign(0);
  message.set_yalign(0);
  message.set_size_request(kAreaWidth - 20, kMessageHeight);
  message.set_margin_start(10);
  message.set_margin_end(10);
  message.set_margin_top(6);
  message.set_margin_bottom(6);
  message.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  field.pack_start(picture, Gtk::PACK_SHRINK);
  field.pack_start(message, Gtk::PACK_EXPAND_WIDGET);
  white.add(field);
  frame.add(white);
  content->pack_start(frame, Gtk::PACK_EXPAND_WIDGET);

  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 10);
  Gtk::CheckButton startUp("_Show on StartUp", true);
  startUp.set_active(dialog.showAtStartup);
  startUp.set_sensitive(false);
  // A plain square, filled when checked, like the setup dialogs' boxes: the theme's tick is a
  // picture whose loader would stay in the game for as long as it runs.
  auto plainCheck = Gtk::CssProvider::create();
  plainCheck->load_from_data(
      "check { -gtk-icon-source: none; background-image: none; background-color: #ffffff;"
      " border: 1px solid #8b8e8f; border-radius: 2px; box-shadow: none;"
      " min-width: 12px; min-height: 12px; }"
      " check:checked { background-color: #8b8e8f; box-shadow: inset 0 0 0 2px #ffffff; }");
  startUp.get_style_context()->add_provider(plainCheck, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  Gtk::Button go("_Continue to Gorlids", true);
  go.set_can_default(true);
  go.signal_clicked().connect([&] { window.response(Gtk::RESPONSE_OK); });
  row.pack_start(startUp, Gtk::PACK_SHRINK);
  row.pack_end(go, Gtk::PACK_SHRINK);
  content->pack_start(row, Gtk::PACK_SHRINK);

  window.show_all();
  go.grab_default();
  go.grab_focus();
  if (mapped)
    window.signal_map_event().connect(
        [&](GdkEventAny*) {
          mapped();
          return false;
        },
        false);
  const int response = RunOnTop(window);
  window.hide();
  if (response == Gtk::RESPONSE_OK) dialog.OnOK();
}

void ShowMessageOfTheDayAtStartup(const std::vector<std::string>& args, System& system,
                                  const std::function<void()>& mapped) {
  if (SkipsMessageOfTheDay(args)) return;
  ShowFresh(system, mapped);
}

void ShowMessageOfTheDay(System& system) { ShowFresh(system, {}); }

std::optional<Credentials> AskServerPassword(const std::string& server) {
  Gtk::Dialog window;
  window.set_title("Password");
  window.set_modal(true);
  window.set_resizable(false);
  if (Gtk::Window* parent = CurrentTopWindow()) window.set_transient_for(*parent);
  window.set_position(Gtk::WIN_POS_CENTER);
  auto* content = window.get_content_area();
  content->set_border_width(10);
  content->set_spacing(8);
  Gtk::Label intro("The server " + server + " wants a user name and password.");
  intro.set_xalign(0);
  content->pack_start(intro, Gtk::PACK_SHRINK);
  Gtk::Grid grid;
  grid.set_row_spacing(6);
  grid.set_column_spacing(8);
  Gtk::Label userLabel("_User name:", true), passwordLabel("_Password:", true);
  userLabel.set_xalign(0);
  passwordLabel.set_xalign(0);
  Gtk::Entry user, password;
  userLabel.set_mnemonic_widget(user);
  passwordLabel.set_mnemonic_widget(password);
  password.set_visibility(false);
  password.set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
  user.set_activates_default(true);
  password.set_activates_default(true);
  grid.attach(userLabel, 0, 0);
  grid.attach(user, 1, 0);
  grid.attach(passwordLabel, 0, 1);
  grid.attach(password, 1, 1);
  content->pack_start(grid, Gtk::PACK_SHRINK);
  window.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
  Gtk::Button* ok = window.add_button("_OK", Gtk::RESPONSE_OK);
  ok->set_can_default(true);
  ok->grab_default();
  window.show_all();
  user.grab_focus();
  const int response = RunOnTop(window);
  window.hide();
  std::optional<Credentials> out;
  if (response == Gtk::RESPONSE_OK) out = Credentials{user.get_text(), password.get_text()};
  // What the field held goes with the window.
  password.set_text("");
  return out;
}

}  // namespace gv::gtk
