// The network game's per-user setting: [Network] Port in gorlids.ini, the port a host listens on
// and a client connects to when the server is typed without one.
#pragma once

#include "platform/NetTransport.h"
#include "platform/UserSettings.h"

namespace gv::net {

inline int NetPort(UserSettings& settings) {
  const int port = settings.GetInt("Network", "Port", kDefaultNetPort);
  return port >= 1 && port <= 65535 ? port : kDefaultNetPort;
}

}  // namespace gv::net
