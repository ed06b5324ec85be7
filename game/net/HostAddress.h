// What the host tells its players to type: the router's outside address when the router opened the
// port, this machine's address in the home, and plainly why nobody outside can join when the router
// did not. The lobby shows it; the headless host (tools/netplay_peer) prints it.
#pragma once

#include <string>

#include "platform/PortMapping.h"

namespace gv::net {

struct HostAddressText {
  std::string outside;   // "From outside your home: A.B.C.D:PORT", the asking, or why it cannot be
  std::string inside;    // "In your home: A.B.C.D:PORT"
  std::string copyText;  // the outside address for the clipboard ("" while there is none)
};

// `mapping` null: the router is not asked (only the home address, as a home match needs).
// `home` is this machine's address as its interfaces tell it, taken when the router does not say.
HostAddressText DescribeHostAddress(const PortMapping* mapping, const std::string& home, int port);

}  // namespace gv::net
