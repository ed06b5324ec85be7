// A message box runs the dialog's own nested loop; the game's timers go on firing meanwhile.
#include "platform/gtk/GtkUi.h"

#include <gtkmm/image.h>
#include <gtkmm/messagedialog.h>

#include <memory>

#include "platform/gtk/TopWindow.h"

namespace gv::gtk {
namespace {

Gtk::MessageType TypeOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Stop:
      return Gtk::MESSAGE_ERROR;
    case MsgIcon::Exclamation:
      return Gtk::MESSAGE_WARNING;
    case MsgIcon::Information:
      return Gtk::MESSAGE_INFO;
    case MsgIcon::Question:
      return Gtk::MESSAGE_QUESTION;
    case MsgIcon::None:
      break;
  }
  return Gtk::MESSAGE_OTHER;
}

// GTK 3 message dialogs show no picture for their type: the box's icon is set by hand.
const char* IconNameOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Stop:
      return "dialog-error";
    case MsgIcon::Exclamation:
      return "dialog-warning";
    case MsgIcon::Information:
      return "dialog-information";
    case MsgIcon::Question:
      return "dialog-question";
    case MsgIcon::None:
      break;
  }
  return nullptr;
}

// Closing the box without a button counts as its way out: Cancel where there is one, No for a
// yes/no question, OK for a plain message.
MsgResult Dismissed(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
      return MsgResult::Cancel;
    case MsgButtons::YesNo:
      return MsgResult::No;
    case MsgButtons::Ok:
      break;
  }
  return MsgResult::Ok;
}

}  // namespace

MsgResult GtkUi::MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                            MsgButtons buttons) {
  Gtk::ButtonsType gtkButtons = Gtk::BUTTONS_NONE;
  if (buttons == MsgButtons::Ok) gtkButtons = Gtk::BUTTONS_OK;
  if (buttons == MsgButtons::OkCancel) gtkButtons = Gtk::BUTTONS_OK_CANCEL;
  if (buttons == MsgButtons::YesNo) gtkButtons = Gtk::BUTTONS_YES_NO;
  Gtk::Window* parent = CurrentTopWindow();
  std::unique_ptr<Gtk::MessageDialog> box;
  if (parent)
    box =
        std::make_unique<Gtk::MessageDialog>(*parent, text, false, TypeOf(icon), gtkButtons, true);
  else
    box = std::make_unique<Gtk::MessageDialog>(text, false, TypeOf(icon), gtkButtons, true);
  if (buttons == MsgButtons::YesNoCancel) {
    box->add_button("_Yes", Gtk::RESPONSE_YES);
    box->add_button("_No", Gtk::RESPONSE_NO);
    box->add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    box->set_default_response(Gtk::RESPONSE_YES);
  }
  if (const char* iconName = IconNameOf(icon)) {
    auto* image = Gtk::manage(new Gtk::Image());
    image->set_from_icon_name(iconName, Gtk::ICON_SIZE_DIALOG);
    image->show();
    box->set_image(*image);
  }
  box->set_title(caption);
  PlaceOver(*box, parent);
  const int response = RunOnTop(*box);
  box->hide();
  switch (response) {
    case Gtk::RESPONSE_OK:
      return MsgResult::Ok;
    case Gtk::RESPONSE_CANCEL:
      return MsgResult::Cancel;
    case Gtk::RESPONSE_YES:
      return MsgResult::Yes;
    case Gtk::RESPONSE_NO:
      return MsgResult::No;
    default:
      return Dismissed(buttons);
  }
}

}  // namespace gv::gtk
