// This machine's network addresses, for the host to tell the other players what to type.
#pragma once

#include <string>
#include <vector>

namespace gv {

// The IPv4 addresses of the interfaces that are up, loopback last ("127.0.0.1" when there is no
// other).
std::vector<std::string> LocalAddresses();

}  // namespace gv
