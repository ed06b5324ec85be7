// The network game's dialogs: server or client, the client's setup, the lobby.
#include "game/dialogs/NetDialogs.h"

#include "game/net/HostAddress.h"

namespace gv {

namespace {
const char* const kColourNames[5] = {"", "Green", "Orange", "Blue", "Red"};
}  // namespace

void CClientSetupDlg::OnInitDialog() {
  if (!memory_) return;
  const std::string name = memory_->GetString("Network", "Name", "");
  const std::string last = memory_->GetString("Network", "Server", "");
  std::string h;
  int p = 0;
  // Only what could have connected: a broken settings file fills nothing in.
  if (net::IsPlayerName(name)) playerName = name;
  if (net::ParseServerAddress(last, defaultPort_, h, p)) server = last;
}

bool CClientSetupDlg::OnConnect(const std::string& nameField, const std::string& serverField) {
  playerName = nameField.substr(0, kMaxName * 4);
  server = serverField;
  if (!net::IsPlayerName(playerName)) {
    ui_.MessageBox("Please type your name (up to 20 characters).", "Client Setup",
                   MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  if (!net::ParseServerAddress(server, defaultPort_, host, port)) {
    ui_.MessageBox(
        "Please type the server as a host name or address, with \":\" and the port "
        "after it if it is not " +
            std::to_string(defaultPort_) + ".",
        "Client Setup", MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  if (memory_) {
    memory_->WriteString("Network", "Name", playerName);
    memory_->WriteString("Network", "Server", server);
  }
  connected = true;
  return true;
}

void CNetLobbyDlg::OnInitDialog() {
  isHost = session_.role() == net::NetSession::Role::Host;
  addressText = isHost ? "Others connect to: " + address_ : "Connecting to " + address_ + "...";
  if (isHost && mapping_) ShowHostAddress();
  Refresh();
}

void CNetLobbyDlg::ShowHostAddress() {
  // The address is this machine's "host:port".
  const std::string home = address_.substr(0, address_.rfind(':'));
  const net::HostAddressText text = net::DescribeHostAddress(mapping_, home, mapping_->port());
  addressText = text.inside;
  outsideText = text.outside;
  copyText = text.copyText;
}

void CNetLobbyDlg::Refresh() {
  using net::SlotKind;
  const net::SlotTable& slots = session_.Slots();
  const bool lobby = session_.phase() == net::NetSession::Phase::Lobby;
  for (int w = 1; w <= 4; ++w) {
    Row& row = rows[w];
    row.colour = kColourNames[w];
    row.plays = w <= session_.WormCount();
    switch (slots[w].kind) {
      case SlotKind::Host:
        row.who = slots[w].name + " (host)";
        break;
      case SlotKind::Client:
        row.who = slots[w].name;
        break;
      case SlotKind::Computer:
        row.who = slots[w].name + " (computer)";
        break;
      case SlotKind::Open:
        row.who = "waiting for a player...";
        break;
    }
    if (w == session_.LocalSlot() && !isHost) row.who += " (you)";
    row.canMakeComputer = isHost && lobby && row.plays && slots[w].kind == SlotKind::Open;
  }
  if (!isHost && lobby) addressText = "Connected to " + address_ + ". The host starts the game.";
  startEnabled = isHost && session_.CanStart();
}

bool CNetLobbyDlg::OnTimer() {
  session_.Pump();
  if (isHost && mapping_ && mapping_->Poll()) ShowHostAddress();
  for (const std::string& notice : session_.TakeNotices()) status = notice;
  Refresh();
  switch (session_.phase()) {
    case net::NetSession::Phase::Playing:
      started = true;
      return false;
    case net::NetSession::Phase::Ended:
      endMessage = session_.EndMessage();
      return false;
    default:
      return true;
  }
}

bool CNetLobbyDlg::OnStart(uint32_t seed) {
  if (!session_.StartMatch(seed)) {
    Refresh();
    return false;
  }
  started = true;
  return true;
}

void CNetLobbyDlg::OnMakeComputer(int worm) {
  session_.MakeComputer(worm);
  Refresh();
}

void CNetLobbyDlg::OnCancel() {
  session_.Leave();
  started = false;
}

}  // namespace gv
