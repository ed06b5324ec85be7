// The network game's per-user settings: [Network] Port in gorlids.ini, the port a host listens on
// and a client connects to when the server is typed without one, and [Network] AskRouter, whether
// the host asks its home router to open that port (on unless 0).
#pragma once

#include "platform/NetTransport.h"
#include "platform/UserSettings.h"

namespace gv::net {

inline int NetPort(UserSettings& settings) {
  const int port = settings.GetInt("Network", "Port", kDefaultNetPort);
  return port >= 1 && port <= 65535 ? port : kDefaultNetPort;
}

inline bool AskRouter(UserSettings& settings) {
  return settings.GetInt("Network", "AskRouter", 1) != 0;
}

}  // namespace gv::net
