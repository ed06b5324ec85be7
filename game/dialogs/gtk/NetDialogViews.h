// The GTK views of the network game's dialogs: "Net Game Setup", "Client Setup" and the lobby.
// Each runs modally over the current top window and hands back what its behaviour decided.
#pragma once

#include <string>

#include "game/net/NetSession.h"
#include "platform/Platform.h"
#include "platform/PortMapping.h"
#include "platform/UserSettings.h"

namespace gv::gtk {

// CNetGameSetupDlg: 1 server, 2 client, 0 cancelled.
int RunNetGameSetupDlg();
// CClientSetupDlg: true after CONNECT, with the name and where to connect; false after Cancel or
// Escape. `name` and `host` come in as the fields' defaults (the server as typed); `memory`
// remembers what connected. With a `message` (why the last connection failed) the fields keep
// what came in and the message shows in the dialog.
bool RunClientSetupDlg(Ui& ui, int defaultPort, UserSettings* memory, const std::string& message,
                       std::string& name, std::string& host, int& port);
// CNetLobbyDlg over `session` (already hosting or joining): true when the match has started;
// otherwise `endMessage` says why the lobby closed (empty: the player cancelled). `mapping`: the
// host's port on its router, whose news the lobby shows with a button to copy the outside address.
bool RunNetLobbyDlg(net::NetSession& session, const std::string& address, std::string& endMessage,
                    PortMapping* mapping = nullptr);

}  // namespace gv::gtk
