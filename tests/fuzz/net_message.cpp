// A message from a network peer: whatever its bytes, the one decoder takes it whole or refuses it,
// what it takes reads back the same when written, and a host and a client that receive it from a
// peer go on or let that peer go, never crash, hang or grow without bound.
#include <cstdint>
#include <vector>

#include "game/net/NetSession.h"
#include "platform/LoopbackTransport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace gv;
using namespace gv::net;
using fuzz::Broken;

GameSettings TwoWorms() {
  GameSettings s;
  s.arenaSize = "normal";
  s.wormCount = 2;
  s.levelCount = 1;
  s.levels.Resize(2);
  s.levels[1] = "lev1";
  s.wormNames = {"", "Host", "Guest", "", ""};
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  const std::optional<Message> m = Decode(bytes, error);
  if (m) {
    // Written back, it reads as the same message (level texts may come in any order).
    const std::vector<uint8_t> again = Encode(*m);
    const std::optional<Message> m2 = Decode(again, error);
    if (!m2 || Encode(*m2) != again) Broken("a message taken does not read back the same");
  } else if (error.empty()) {
    Broken("a refusal without a reason");
  }

  // The bytes from a client that has joined, at the host; and from the host, at that client.
  LoopbackNetwork net;
  LoopbackTransport hostSide(net, "host"), clientSide(net, "client");
  int64_t now = 0;
  NetSession host(hostSide, [&now] { return now; });
  NetSession client(clientSide, [&now] { return now; });
  std::map<std::string, std::string> texts{{"lev1", "normal\n0\n"}};
  if (!host.Host(kDefaultNetPort, TwoWorms(), texts, error)) Broken("no host");
  if (!client.Join("host", kDefaultNetPort, "Guest", error)) Broken("no client");
  for (int i = 0; i < 3; ++i) {
    host.Pump();
    client.Pump();
  }
  if (client.phase() != NetSession::Phase::Lobby) Broken("the client did not join");
  clientSide.Send(1, bytes);
  hostSide.Send(1, bytes);
  for (int i = 0; i < 3; ++i) {
    host.Pump();
    client.Pump();
  }
  if (host.phase() == NetSession::Phase::Ended) Broken("a peer's message ended the host's game");
  if (client.phase() == NetSession::Phase::Playing && !client.Start().levelTexts.count("lev1"))
    Broken("a start without its levels");
  return 0;
}
