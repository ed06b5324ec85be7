// The network transport of a network match: reliable, ordered messages between this machine and
// its peers, and datagrams that may be lost, with connection management and time-outs. The lockstep
// (game/net/) talks only to this interface; platform/enet/ implements it over ENet and
// LoopbackTransport.h in memory for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gv {

// A connected peer, as this transport names it; never 0.
using PeerId = uint32_t;

// The port a host listens on unless [Network] Port says otherwise.
constexpr int kDefaultNetPort = 8135;
// A peer that has not been heard from for this long counts as gone (a transport that is polled
// every few milliseconds lets it go within a few milliseconds more).
constexpr int kNetTimeoutMs = 5000;
// The largest message a transport takes from a peer; a larger one drops the peer.
constexpr size_t kMaxNetMessageBytes = 4 * 1024 * 1024;
// The largest datagram: it fits one packet on any path.
constexpr size_t kMaxDatagramBytes = 1200;

struct NetEvent {
  enum class Kind { None, Connected, Received, Disconnected };
  Kind kind = Kind::None;
  PeerId peer = 0;
  std::vector<uint8_t> data;  // Received: the message or datagram, whole, as it was sent
  bool timedOut = false;      // Disconnected: nothing was heard from the peer for kNetTimeoutMs
};

class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // A host listens on every address of this machine at `port`, for up to `maxPeers` peers. False
  // (with `error` for the player) when the port cannot be had.
  virtual bool Listen(int port, int maxPeers, std::string& error) = 0;
  // A client starts connecting to `host` at `port`; a Connected (or Disconnected) event follows.
  virtual bool Connect(const std::string& host, int port, std::string& error) = 0;
  // Queues `data` for `peer`, reliably and in order; messages to a peer that is gone are dropped.
  virtual void Send(PeerId peer, const std::vector<uint8_t>& data) = 0;
  // Sends `data` (at most kMaxDatagramBytes) to `peer` at once, as one datagram of its own and
  // unreliably: it may be lost, come twice, or come before or after the messages and datagrams
  // sent around it. It comes as a Received event, as a message does.
  virtual void SendDatagram(PeerId peer, const std::vector<uint8_t>& data) = 0;
  // The next event, waiting at most `timeoutMs` (0: only what is already there). Called by the
  // lockstep's pump, on the main loop, also inside modal loops so the connections stay alive.
  virtual NetEvent Poll(int timeoutMs) = 0;
  // Sends what is queued now rather than at the next Poll.
  virtual void Flush() = 0;
  // Closes the connection to `peer`; no Disconnected event follows for it.
  virtual void Drop(PeerId peer) = 0;
  // The measured round trip to `peer` in milliseconds (0 when unknown).
  virtual int RoundTripMs(PeerId peer) = 0;
  // Bytes sent and received so far on the wire, for the figures.
  virtual uint64_t BytesSent() const = 0;
  virtual uint64_t BytesReceived() const = 0;
};

}  // namespace gv
