// The record reset dialog: the warning, the two worm-shaped buttons, and the nuking itself.
#include "nuke/NukeDlg.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/main.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/stylecontext.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace nuke {

namespace {

// The dialog was laid out in dialog units of its 8-point font; one unit is 1.5 pixels across and
// 1.625 pixels down here, which keeps the text and buttons at the sizes the layout expects.
int X(int du) { return (du * 3) / 2; }
int Y(int du) { return (du * 13) / 8; }

constexpr const char* kWarning =
    "WARNING:  This will reset highscores and all saved games will be lost!\nDo you wish to "
    "continue?";
constexpr const char* kNotFound =
    "ERROR: Highscore information not found!  Please run this program in your Gorlids directory.  "
    "Or, if you have already nuked the highscores you can't nuke them again without running "
    "Gorlids once.  If this problem persists, try re-installing Gorlids Vrakka and make sure all "
    "original files are present.";

// Light grey behind black text for the dialog and its static text; buttons keep the desktop's look.
constexpr const char* kCss = R"css(
dialog.nuke, dialog.nuke box, dialog.nuke fixed { background-color: #c0c0c0; background-image: none; }
dialog.nuke label.nuke-static { color: #000000; background-color: #c0c0c0;
  font-family: "Times New Roman", "Liberation Serif", "DejaVu Serif Condensed", serif; font-size: 8pt; }
dialog.nuke button { min-height: 0; min-width: 0; padding: 0 2px; }
dialog.nuke button label { font-family: "Times New Roman", "Liberation Serif", "DejaVu Serif Condensed", serif; font-size: 8pt; }
)css";

Glib::RefPtr<Gdk::Pixbuf> Picture(const std::string& name) {
  try {
    return Gdk::Pixbuf::create_from_resource("/gorlids/nuke/" + name);
  } catch (const Glib::Error&) {
    return {};  // drawn without that picture
  }
}

// A message box in the middle of the screen (the dialog is out of sight by now).
void Message(const std::string& text, Gtk::MessageType type, const std::string& role) {
  Gtk::MessageDialog box(text, false, type, Gtk::BUTTONS_OK, true);
  // GTK 3 message dialogs show no picture for their type: the stop icon is set by hand ("It is
  // done!" has none).
  Gtk::Image icon;
  if (type == Gtk::MESSAGE_ERROR) {
    icon.set_from_icon_name("dialog-error", Gtk::ICON_SIZE_DIALOG);
    icon.show();
    box.set_image(icon);
  }
  box.set_title(kProgramName);
  box.set_role(role);  // lets a test tell the two boxes apart
  box.set_position(Gtk::WIN_POS_CENTER);
  box.run();
}

}  // namespace

CNukeDlg::CNukeDlg(bool haveFolder) : haveFolder_(haveFolder) {
  set_title("Gorlids Nuke");
  set_modal(true);
  set_resizable(false);
  set_skip_taskbar_hint(false);
  set_position(Gtk::WIN_POS_CENTER);

  auto css = Gtk::CssProvider::create();
  css->load_from_data(kCss);
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), css,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  get_style_context()->add_class("nuke");

  layout_.set_size_request(X(263), Y(111));
  // The warning reads as one paragraph: its line break is laid out as a space, and the label
  // wraps the whole text at its width.
  std::string warning = kWarning;
  for (char& c : warning)
    if (c == '\n') c = ' ';
  warning_.set_text(warning);
  warning_.set_line_wrap(true);
  warning_.set_xalign(0);
  warning_.set_yalign(0);
  warning_.set_size_request(X(220), Y(34));
  warning_.get_style_context()->add_class("nuke-static");
  layout_.put(warning_, X(21), Y(7));

  for (Gtk::Button* b : {&nukeButton_, &noButton_}) b->set_size_request(X(58), Y(11));
  layout_.put(nukeButton_, X(102), Y(60));
  layout_.put(noButton_, X(102), Y(77));

  // Each button is the middle of a worm: green around "Nuke 'em ALL", red around "No!".
  struct Placed {
    const char* file;
    int x, y;
  };
  const Placed placed[] = {
      {"130.png", 91, 61}, {"129.png", 160, 61}, {"131.png", 91, 78}, {"132.png", 160, 78}};
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    if (auto pixbuf = Picture(placed[i].file)) pictures_[i].set(pixbuf);
    layout_.put(pictures_[i], X(placed[i].x), Y(placed[i].y));
  }
  get_content_area()->pack_start(layout_, Gtk::PACK_EXPAND_WIDGET);
  get_content_area()->set_border_width(0);

  nukeButton_.set_can_default(true);
  nukeButton_.grab_default();
  nukeButton_.grab_focus();
  nukeButton_.signal_clicked().connect(sigc::mem_fun(*this, &CNukeDlg::OnNuke));
  noButton_.signal_clicked().connect([this] { response(Gtk::RESPONSE_CANCEL); });
  show_all();
}

void CNukeDlg::OnNuke() {
  // Out of sight first, then a moment for the player to regret it.
  hide();
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  Gdk::Display::get_default()->flush();
  g_usleep(750 * 1000);

  // Without a game folder there is nothing to nuke, and nothing is looked for anywhere else.
  const NukeResult result = haveFolder_ ? NukeRecords() : NukeResult{NukeResult::NotFound};
  if (result.outcome == NukeResult::NotFound) {
    Message(kNotFound, Gtk::MESSAGE_ERROR, "nuke-not-found");
    std::exit(1);
  }
  if (result.outcome == NukeResult::Unreadable) {
    Message("ERROR: Highscore information cannot be read!\n" + result.file + ": " + result.reason +
                "\nNothing was deleted.",
            Gtk::MESSAGE_ERROR, "nuke-unreadable");
    std::exit(1);
  }
  if (result.outcome == NukeResult::Busy) {
    Message(
        "ERROR: Another game is using the records!\nNothing was deleted: close the other game "
        "(or let it finish), then nuke again.",
        Gtk::MESSAGE_ERROR, "nuke-busy");
    std::exit(1);
  }
  // Nothing was deleted: it must not say it is done.
  if (result.outcome == NukeResult::NotDeleted) {
    Message("ERROR: The highscores could not be deleted!\n" + result.file + ": " + result.reason,
            Gtk::MESSAGE_ERROR, "nuke-not-deleted");
    std::exit(1);
  }
  Message("It is done!", Gtk::MESSAGE_OTHER, "nuke-done");
  response(Gtk::RESPONSE_OK);
}

}  // namespace nuke
