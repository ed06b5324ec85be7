// The network game's lobby on GTK: who has joined with the worm each got, the addresses to type,
// "Computer" for a worm still waiting, Start for the host; the rules live in CNetLobbyDlg.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <array>
#include <string>

#include "game/dialogs/NetDialogs.h"
#include "game/dialogs/gtk/DialogKit.h"
#include "game/net/NetSession.h"
#include "platform/PortMapping.h"

namespace gv::gtk {

class NetLobbyView {
 public:
  // Over `session` (already hosting or joining); `mapping`: the host's port on its router, whose
  // news the lobby shows with a button to copy the outside address.
  NetLobbyView(net::NetSession& session, const std::string& address, PortMapping* mapping);
  ~NetLobbyView();
  NetLobbyView(const NetLobbyView&) = delete;
  NetLobbyView& operator=(const NetLobbyView&) = delete;

  // Runs the lobby until the match starts (true) or it closes; then EndMessage says why (empty:
  // the player cancelled).
  bool Run();
  const std::string& EndMessage() const { return behaviour_.endMessage; }

 private:
  void Build();
  // The behaviour's rows, addresses and status into the controls.
  void Show();
  bool OnTimer();

  net::NetSession& session_;
  CNetLobbyDlg behaviour_;
  ModalDialog dlg_;
  Gtk::Label addressLabel_, status_, outsideLabel_;
  Gtk::Button copy_{"Copy"};
  std::array<Gtk::Label, 5> colours_, who_;  // worms [1..4]
  std::array<Gtk::Button, 5> computer_;
  // The containers come after what they hold, so they go first.
  Gtk::Box outsideRow_{Gtk::ORIENTATION_HORIZONTAL, 10};
  Gtk::Grid grid_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Button* start_ = nullptr;  // the host's only
  sigc::connection timer_, pump_;
};

}  // namespace gv::gtk
