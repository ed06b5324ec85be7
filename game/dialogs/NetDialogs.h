// The dialogs of a network game: "Net Game Setup" (server or client), "Client Setup" (your name
// and the server to connect to) and the lobby, where the players gather until the host starts.
// Plain behaviour; the GTK views (game/dialogs/gtk/NetDialogViews) show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/net/NetSession.h"
#include "platform/Platform.h"
#include "platform/PortMapping.h"
#include "platform/UserSettings.h"

namespace gv {

// Resource dialog 252, "Net Game Setup": "What would you like to do?".
class CNetGameSetupDlg {
 public:
  static constexpr int kServer = 1046, kClient = 1045, kCancel = 1044;
  static constexpr int kRoleServer = 1, kRoleClient = 2;
  int role = 0;  // 1 server, 2 client; 0 after Cancel
  // Each accepts (Server, Client) or cancels the dialog.
  void OnServer() { role = kRoleServer; }
  void OnClient() { role = kRoleClient; }
  void OnCancel() { role = 0; }
};

// Resource dialog 253, "Client Setup". It remembers the last name and server that connected
// ([Network] Name and Server in the settings file) and opens with them; after a connection that
// failed it opens again with the fields as they were and the reason over the buttons.
class CClientSetupDlg {
 public:
  static constexpr int kNameEdit = 1048, kServerEdit = 1057, kConnect = 1049;
  static constexpr std::size_t kMaxName = 20;  // as the player entry

  CClientSetupDlg(Ui& ui, int defaultPort, UserSettings* memory = nullptr)
      : ui_(ui), defaultPort_(defaultPort), memory_(memory) {}

  std::string playerName;  // the name field; the caller's default before the dialog opens
  std::string server;      // "host" or "host:port"; after CONNECT as typed
  std::string host;        // after CONNECT: the host and port to connect to
  int port = 0;
  std::string message;     // why the last connection failed, shown in the dialog; empty: nothing
  bool connected = false;  // CONNECT closed it; false after Cancel

  // Fills the fields from what the last connection used (where the settings have it).
  void OnInitDialog();
  // CONNECT with the fields' texts: true (the dialog closes) when both are fit to connect with,
  // and they are remembered; otherwise a message says what is wrong and the dialog stays open.
  bool OnConnect(const std::string& nameField, const std::string& serverField);
  // Cancel, Escape or the close box: back to the main menu.
  void OnCancel() { connected = false; }

 private:
  Ui& ui_;
  int defaultPort_;
  UserSettings* memory_;
};

// The lobby: who plays which worm, the address to type, Start for the host. Its timer takes the
// network's news; it closes by itself when the match starts (a client) or the lobby ends.
class CNetLobbyDlg {
 public:
  static constexpr int kTimerMs = 50;

  // `mapping`: the host's port on its home router, asked for as the lobby opens (null: the router
  // is not asked, and the lobby shows this machine's address alone).
  CNetLobbyDlg(net::NetSession& session, std::string address, PortMapping* mapping = nullptr)
      : session_(session), address_(std::move(address)), mapping_(mapping) {}

  // What the view shows, refreshed by OnInitDialog and every timer tick.
  struct Row {
    std::string colour;            // "Green", "Orange", ...
    std::string who;               // the player, "(computer)", or "waiting for a player..."
    bool plays = false;            // the worm is in this match
    bool canMakeComputer = false;  // the host may hand this waiting worm to the computer
  };
  std::array<Row, 5> rows;  // worms [1..4]
  std::string caption = "Network Game";
  std::string addressText;  // the host: what the others type; a client: where it connects
  std::string outsideText;  // the host asking its router: what friends in other homes type, or why
                            // they cannot join ("" when the router is not asked)
  std::string copyText;     // the outside address for the clipboard ("" while there is none)
  std::string status;       // the last news
  bool startEnabled = false;
  bool isHost = false;

  // Results.
  bool started = false;    // the match has started: play it
  std::string endMessage;  // why the lobby closed without a match (shown by the caller)

  void OnInitDialog();
  // Timer: true while the lobby stays open.
  bool OnTimer();
  // The host's Start, with the seed for every machine's generator.
  bool OnStart(uint32_t seed);
  void OnMakeComputer(int worm);
  // Cancel or the close box: this machine leaves.
  void OnCancel();

 private:
  void Refresh();
  void ShowHostAddress();
  net::NetSession& session_;
  std::string address_;
  PortMapping* mapping_;
};

}  // namespace gv
