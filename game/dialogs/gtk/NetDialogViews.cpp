// The network game's dialogs on GTK: controls, colours and event forwarding; the rules live in
// game/dialogs/NetDialogs.
#include "game/dialogs/gtk/NetDialogViews.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <random>

#include "game/dialogs/NetDialogs.h"
#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/DialogKit.h"

namespace gv::gtk {

namespace {
// How often the lobby takes the network's news, as the window does in play.
constexpr int kLobbyPumpMs = 5;
}  // namespace

int RunNetGameSetupDlg() {
  CNetGameSetupDlg behaviour;
  ModalDialog dlg("Net Game Setup", ModalDialog::kFrameCentred);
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
  ModalDialog dlg("Client Setup", ModalDialog::kFrameCentred);
  ApplyDarkColours(dlg, EditColour::Default);
  Gtk::Entry nameField, serverField;
  nameField.set_max_length(CClientSetupDlg::kMaxName);
  nameField.set_width_chars(22);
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
  dlg.add_button("Cancel", Gtk::RESPONSE_CANCEL);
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

bool RunNetLobbyDlg(net::NetSession& session, const std::string& address, std::string& endMessage) {
  CNetLobbyDlg behaviour(session, address);
  behaviour.OnInitDialog();
  ModalDialog dlg(behaviour.caption, ModalDialog::kFrameCentred);
  ApplyDarkColours(dlg, EditColour::Default);
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL, 8);
  page.set_border_width(12);
  Gtk::Label addressLabel, status;
  addressLabel.set_halign(Gtk::ALIGN_START);
  addressLabel.set_selectable(true);
  status.set_halign(Gtk::ALIGN_START);
  Gtk::Grid grid;
  grid.set_row_spacing(6);
  grid.set_column_spacing(12);
  std::array<Gtk::Label, 5> colours, who;
  std::array<Gtk::Button, 5> computer;
  for (int w = 1; w <= 4; ++w) {
    colours[w].set_halign(Gtk::ALIGN_START);
    colours[w].get_style_context()->add_class("gv-dialog-text");
    who[w].set_halign(Gtk::ALIGN_START);
    who[w].set_xalign(0);
    who[w].set_width_chars(30);
    computer[w].set_label("Computer");
    computer[w].signal_clicked().connect([&, w] { behaviour.OnMakeComputer(w); });
    grid.attach(colours[w], 0, w);
    grid.attach(who[w], 1, w);
    grid.attach(computer[w], 2, w);
  }
  page.pack_start(addressLabel, Gtk::PACK_SHRINK);
  page.pack_start(grid, Gtk::PACK_SHRINK);
  page.pack_start(status, Gtk::PACK_SHRINK);
  dlg.get_content_area()->pack_start(page, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* start = nullptr;
  if (behaviour.isHost) {
    start = dlg.add_button("Start", Gtk::RESPONSE_OK);
    start->set_can_default(true);
    start->set_sensitive(false);
  }
  dlg.add_button("Cancel", Gtk::RESPONSE_CANCEL);

  auto show = [&] {
    addressLabel.set_text(behaviour.addressText);
    status.set_text(behaviour.status);
    for (int w = 1; w <= 4; ++w) {
      colours[w].set_text(behaviour.rows[w].colour);
      who[w].set_text(behaviour.rows[w].who);
      for (Gtk::Widget* x :
           {static_cast<Gtk::Widget*>(&colours[w]), static_cast<Gtk::Widget*>(&who[w])})
        x->set_visible(behaviour.rows[w].plays);
      computer[w].set_visible(behaviour.rows[w].canMakeComputer);
    }
    if (start) {
      // Start takes Enter as soon as it may be pressed.
      if (behaviour.startEnabled && !start->get_sensitive()) {
        start->set_sensitive(true);
        start->grab_default();
        start->grab_focus();
      } else if (!behaviour.startEnabled) {
        start->set_sensitive(false);
      }
    }
  };
  auto timer = Glib::signal_timeout().connect(
      [&] {
        const bool open = behaviour.OnTimer();
        show();
        if (!open) dlg.response(Gtk::RESPONSE_CLOSE);
        return open;
      },
      CNetLobbyDlg::kTimerMs);
  // The network is heard far more often than the lobby is redrawn: a ping answered at once keeps
  // the round trip the host measures, and with it the input delay it chooses, the network's own
  // rather than the redraw's pace.
  auto pump = Glib::signal_timeout().connect(
      [&session] {
        session.Pump();
        return true;
      },
      kLobbyPumpMs);
  dlg.show_all();
  show();
  for (;;) {
    const int response = dlg.RunAsShown();
    if (response == Gtk::RESPONSE_OK) {
      std::random_device entropy;
      if (behaviour.OnStart(entropy())) break;
      continue;
    }
    if (response == Gtk::RESPONSE_CLOSE) break;  // started (a client) or ended
    behaviour.OnCancel();
    break;
  }
  pump.disconnect();
  timer.disconnect();
  endMessage = behaviour.endMessage;
  return behaviour.started;
}

}  // namespace gv::gtk
