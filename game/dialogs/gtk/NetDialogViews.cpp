// The network game's dialogs on GTK: controls, colours and event forwarding; the rules live in
// game/dialogs/NetDialogs.
#include "game/dialogs/gtk/NetDialogViews.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include "game/dialogs/NetDialogs.h"
#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/DialogKit.h"
#include "game/dialogs/gtk/NetLobbyView.h"

namespace gv::gtk {

int RunNetGameSetupDlg() {
  CNetGameSetupDlg behaviour;
  ModalDialog dlg("Net Game Setup");
  dlg.get_style_context()->add_class("gv-serif");
  ApplyDarkColours(dlg, EditColour::Default);
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL, 10);
  page.set_border_width(14);
  page.pack_start(*StaticText("What would you like to do?"), Gtk::PACK_SHRINK);
  dlg.get_content_area()->pack_start(page, Gtk::PACK_EXPAND_WIDGET);
  enum { kServer = 1, kClient = 2 };
  Gtk::Button* server = dlg.add_button("Server", kServer);
  dlg.add_button("Client", kClient);
  dlg.add_button("Cancel", Gtk::RESPONSE_CANCEL);
  server->set_can_default(true);
  server->grab_default();
  dlg.show_all();
  server->grab_focus();
  switch (dlg.RunAsShown()) {
    case kServer:
      behaviour.OnServer();
      break;
    case kClient:
      behaviour.OnClient();
      break;
    default:
      behaviour.OnCancel();
  }
  return behaviour.role;
}

bool RunClientSetupDlg(Ui& ui, int defaultPort, UserSettings* memory, const std::string& message,
                       std::string& name, std::string& host, int& port) {
  CClientSetupDlg behaviour(ui, defaultPort, memory);
  behaviour.playerName = name;
  behaviour.server = host;
  behaviour.message = message;
  if (message.empty()) behaviour.OnInitDialog();  // after a failure: the fields as they were
  ModalDialog dlg("Client Setup");
  ApplyDarkColours(dlg, EditColour::Green);
  dlg.get_style_context()->add_class("gv-serif");
  Gtk::Entry nameField, serverField;
  nameField.set_max_length(CClientSetupDlg::kMaxName);
  TypeAsKept(nameField);
  RoomForLetters(nameField, static_cast<int>(CClientSetupDlg::kMaxName));
  nameField.set_text(behaviour.playerName);
  nameField.set_activates_default(true);  // with both fields filled in, Enter connects
  serverField.set_width_chars(22);
  serverField.set_text(behaviour.server);
  serverField.set_activates_default(true);
  Gtk::Grid grid;
  grid.set_row_spacing(8);
  grid.set_column_spacing(10);
  grid.set_border_width(12);
  grid.attach(*StaticText("Your Name"), 0, 0);
  grid.attach(nameField, 1, 0);
  grid.attach(*StaticText("Connect to server"), 0, 1);
  grid.attach(serverField, 1, 1);
  if (!behaviour.message.empty()) {
    Gtk::Label* why = StaticText(behaviour.message);
    why->set_line_wrap(true);
    why->set_max_width_chars(40);
    grid.attach(*why, 0, 2, 2, 1);
  }
  dlg.get_content_area()->pack_start(grid, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* connect = dlg.add_button("CONNECT", Gtk::RESPONSE_OK);
  Gtk::Button* cancel = dlg.add_button("Cancel", Gtk::RESPONSE_CANCEL);
  // Both buttons clear of the dialog's edge.
  connect->set_margin_bottom(10);
  cancel->set_margin_bottom(10);
  cancel->set_margin_end(12);
  connect->set_can_default(true);
  connect->grab_default();
  dlg.show_all();
  nameField.grab_focus();
  while (dlg.RunAsShown() == Gtk::RESPONSE_OK) {
    if (behaviour.OnConnect(nameField.get_text(), serverField.get_text())) {
      name = behaviour.playerName;
      host = behaviour.host;
      port = behaviour.port;
      return true;
    }
  }
  behaviour.OnCancel();
  return false;
}

bool RunNetLobbyDlg(net::NetSession& session, const std::string& address, std::string& endMessage,
                    PortMapping* mapping) {
  NetLobbyView view(session, address, mapping);
  const bool started = view.Run();
  endMessage = view.EndMessage();
  return started;
}

}  // namespace gv::gtk
