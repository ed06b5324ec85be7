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

bool RunClientSetupDlg(Ui& ui, int defaultPort, std::string& name, std::string& host, int& port) {
  CClientSetupDlg behaviour(ui, defaultPort);
  ModalDialog dlg("Client Setup");
  ApplyDarkColours(dlg, EditColour::Green);
  dlg.get_style_context()->add_class("gv-serif");
  Gtk::Entry nameField, serverField;
  nameField.set_max_length(CClientSetupDlg::kMaxName);
  TypeAsKept(nameField);
  RoomForLetters(nameField, static_cast<int>(CClientSetupDlg::kMaxName));
  nameField.set_text(name);
  serverField.set_width_chars(22);
  serverField.set_text(host);
  serverField.set_activates_default(true);
  Gtk::Grid grid;
  grid.set_row_spacing(8);
  grid.set_column_spacing(10);
  grid.set_border_width(12);
  grid.attach(*StaticText("Your Name"), 0, 0);
  grid.attach(nameField, 1, 0);
  grid.attach(*StaticText("Connect to server"), 0, 1);
  grid.attach(serverField, 1, 1);
  dlg.get_content_area()->pack_start(grid, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* connect = dlg.add_button("CONNECT", Gtk::RESPONSE_OK);
  connect->set_margin_end(12);
  connect->set_margin_bottom(10);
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
