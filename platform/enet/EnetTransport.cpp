// The ENet transport: one ENet host per machine, one channel, every message reliable. Datagrams
// go beside ENet on its socket, each in a UDP packet of its own: a mark byte ENet never begins a
// packet with (it would be a compressed packet, and this host compresses nothing) and the low 16
// bits of the connection's number (ENet's connectID, the same on both ends), then the data. ENet
// hands every packet it reads to an intercept first: a marked one from a connected peer's address
// with its connection's number is a datagram of that peer's, any other marked one goes unread.
#include "platform/enet/EnetTransport.h"

#include <enet/enet.h>

#include <algorithm>
#include <deque>
#include <mutex>

namespace gv {

namespace {
constexpr uint8_t kDatagramMark = 0xff;
// ENet pings a peer it has heard nothing from for this long (an acknowledgement is what it hears).
// In play the datagrams say the peer is there, so its pings need not come twice a second.
constexpr enet_uint32 kEnetPingMs = 1000;
// Datagrams read and not yet taken: a flood beyond this goes unread.
constexpr size_t kMaxWaitingDatagrams = 4096;
}  // namespace

struct EnetTransport::Impl {
  // Nothing a peer sends may hold more than a message or two in memory: on a host as on a client.
  void Limit() {
    host->maximumPacketSize = kMaxNetMessageBytes;
    host->maximumWaitingData = 2 * kMaxNetMessageBytes;
  }
  // ENet's own time-out looks only when a reliable message is due to be sent again, and the wait
  // between tries doubles: a silent peer would go after 6 to 9 seconds. Every acknowledgement (of a
  // message or of ENet's pings, every half second) counts as hearing from the peer, and a peer not
  // heard from for kNetTimeoutMs goes at the next poll.
  // (The connection itself and every message received count too: ENet notes only
  // acknowledgements, and the handshake that connects a client acknowledges nothing.)
  // The intercept finds the transport of a host here (ENet gives a host no room for it).
  static std::mutex& HostsLock() {
    static std::mutex lock;
    return lock;
  }
  static std::map<ENetHost*, Impl*>& Hosts() {
    static std::map<ENetHost*, Impl*> hosts;
    return hosts;
  }
  void Adopt(ENetHost* h) {
    host = h;
    Limit();
    host->intercept = &Impl::Intercept;
    std::lock_guard<std::mutex> lock(HostsLock());
    Hosts()[host] = this;
  }
  void Forget() {
    std::lock_guard<std::mutex> lock(HostsLock());
    Hosts().erase(host);
  }
  static int ENET_CALLBACK Intercept(ENetHost* h, ENetEvent* /*event*/) {
    if (h->receivedDataLength < 1 || h->receivedData[0] != kDatagramMark) return 0;
    Impl* self = nullptr;
    {
      std::lock_guard<std::mutex> lock(HostsLock());
      auto it = Hosts().find(h);
      if (it != Hosts().end()) self = it->second;
    }
    if (self && h->receivedDataLength >= 3)
      self->Take(h->receivedAddress, h->receivedData, h->receivedDataLength);
    return 1;
  }
  void Take(const ENetAddress& from, const uint8_t* data, size_t length) {
    const unsigned token = data[1] | (static_cast<unsigned>(data[2]) << 8);
    for (auto& [id, peer] : peers) {
      if (peer->state != ENET_PEER_STATE_CONNECTED || peer->address.host != from.host ||
          peer->address.port != from.port || (peer->connectID & 0xffff) != token)
        continue;
      if (datagrams.size() < kMaxWaitingDatagrams) {
        datagrams.emplace_back(id, std::vector<uint8_t>(data + 3, data + length));
        heard[id] = enet_time_get();
      }
      return;
    }
  }
  std::deque<std::pair<PeerId, std::vector<uint8_t>>> datagrams;
  uint64_t datagramBytesSent = 0;

  PeerId TimedOut() {
    const enet_uint32 now = enet_time_get();
    for (auto& [id, peer] : peers) {
      if (peer->state != ENET_PEER_STATE_CONNECTED) continue;
      // ENet's clock wraps; the difference of two of its times does not care.
      const enet_uint32 sinceAck = now - peer->lastReceiveTime, sinceOurs = now - heard[id];
      if (std::min(sinceAck, sinceOurs) <= static_cast<enet_uint32>(kNetTimeoutMs)) continue;
      const PeerId gone = id;
      enet_peer_reset(peer);
      peer->data = nullptr;
      peers.erase(gone);
      heard.erase(gone);
      return gone;
    }
    return 0;
  }
  std::map<PeerId, enet_uint32> heard;  // when the poll last had news of each peer
  ENetHost* host = nullptr;
  PeerId nextId = 1;
  std::map<PeerId, ENetPeer*> peers;
  std::map<PeerId, ENetPeer*> leaving;          // let go: their queued messages still go out
  uint64_t sentBefore = 0, receivedBefore = 0;  // counters folded in before they could overflow

  PeerId IdOf(ENetPeer* peer) {
    if (peer->data) return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data));
    const PeerId id = nextId++;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    peers[id] = peer;
    return id;
  }
  void FoldCounters() {
    if (!host) return;
    sentBefore += host->totalSentData;
    receivedBefore += host->totalReceivedData;
    host->totalSentData = 0;
    host->totalReceivedData = 0;
  }
};

namespace {
int& EnetUsers() {
  static int users = 0;
  return users;
}
}  // namespace

EnetTransport::EnetTransport() : impl_(std::make_unique<Impl>()) {
  if (EnetUsers()++ == 0) enet_initialize();
}

EnetTransport::~EnetTransport() {
  if (impl_->host) {
    impl_->Forget();
    for (auto& [id, peer] : impl_->peers) enet_peer_disconnect_now(peer, 0);
    for (auto& [id, peer] : impl_->leaving) enet_peer_disconnect_now(peer, 0);
    enet_host_flush(impl_->host);
    enet_host_destroy(impl_->host);
  }
  if (--EnetUsers() == 0) enet_deinitialize();
}

bool EnetTransport::Listen(int port, int maxPeers, std::string& error) {
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = static_cast<enet_uint16>(port);
  ENetHost* host = enet_host_create(&address, static_cast<size_t>(maxPeers), 1, 0, 0);
  if (!host) {
    error =
        "Cannot open port " + std::to_string(port) + " for the game (is another game using it?)";
    return false;
  }
  impl_->Adopt(host);
  return true;
}

bool EnetTransport::Connect(const std::string& host, int port, std::string& error) {
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) {
    error = "Cannot find the server \"" + host + "\".";
    return false;
  }
  address.port = static_cast<enet_uint16>(port);
  if (!impl_->host) {
    ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!host) {
      error = "Cannot open a network connection.";
      return false;
    }
    impl_->Adopt(host);
  }
  ENetPeer* peer = enet_host_connect(impl_->host, &address, 1, 0);
  if (!peer) {
    error = "Cannot connect to \"" + host + "\".";
    return false;
  }
  enet_peer_timeout(peer, 0, kNetTimeoutMs, kNetTimeoutMs);
  enet_peer_ping_interval(peer, kEnetPingMs);
  impl_->IdOf(peer);
  return true;
}

void EnetTransport::Send(PeerId peer, const std::vector<uint8_t>& data) {
  auto it = impl_->peers.find(peer);
  if (it == impl_->peers.end()) return;
  ENetPacket* packet = enet_packet_create(data.data(), data.size(), ENET_PACKET_FLAG_RELIABLE);
  if (enet_peer_send(it->second, 0, packet) != 0) enet_packet_destroy(packet);
}

void EnetTransport::SendDatagram(PeerId peer, const std::vector<uint8_t>& data) {
  auto it = impl_->peers.find(peer);
  if (it == impl_->peers.end() || data.size() > kMaxDatagramBytes ||
      it->second->state != ENET_PEER_STATE_CONNECTED)
    return;
  std::vector<uint8_t> packet(3 + data.size());
  packet[0] = kDatagramMark;
  packet[1] = static_cast<uint8_t>(it->second->connectID & 0xff);
  packet[2] = static_cast<uint8_t>((it->second->connectID >> 8) & 0xff);
  std::copy(data.begin(), data.end(), packet.begin() + 3);
  ENetBuffer buffer;
  buffer.data = packet.data();
  buffer.dataLength = packet.size();
  if (enet_socket_send(impl_->host->socket, &it->second->address, &buffer, 1) > 0)
    impl_->datagramBytesSent += packet.size();
}

NetEvent EnetTransport::Poll(int timeoutMs) {
  NetEvent out;
  if (!impl_->host) return out;
  if (impl_->host->totalSentData > (1u << 30) || impl_->host->totalReceivedData > (1u << 30))
    impl_->FoldCounters();
  if (const PeerId gone = impl_->TimedOut()) {
    out.kind = NetEvent::Kind::Disconnected;
    out.peer = gone;
    out.timedOut = true;
    return out;
  }
  auto datagram = [&] {
    if (impl_->datagrams.empty()) return false;
    out.kind = NetEvent::Kind::Received;
    out.peer = impl_->datagrams.front().first;
    out.data = std::move(impl_->datagrams.front().second);
    impl_->datagrams.pop_front();
    return true;
  };
  if (datagram()) return out;
  // ENet's own wait would go on past a datagram it handed to the intercept: this one ends there.
  const enet_uint32 start = enet_time_get();
  for (;;) {
    if (Service(out) || datagram()) return out;
    const enet_uint32 waited = enet_time_get() - start;
    if (waited >= static_cast<enet_uint32>(std::max(0, timeoutMs))) return out;
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE | ENET_SOCKET_WAIT_INTERRUPT;
    enet_socket_wait(impl_->host->socket, &condition, static_cast<enet_uint32>(timeoutMs) - waited);
  }
}

bool EnetTransport::Service(NetEvent& out) {
  ENetEvent event;
  while (enet_host_service(impl_->host, &event, 0) > 0) {
    const PeerId id =
        event.peer->data ? static_cast<PeerId>(reinterpret_cast<uintptr_t>(event.peer->data)) : 0;
    if (id && impl_->leaving.count(id)) {
      // A peer this side let go: nothing of it is news any more.
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        impl_->leaving.erase(id);
        event.peer->data = nullptr;
      }
      continue;
    }
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // Once connected, the poll's own look at the acknowledgements lets a silent peer go; ENet's
        // comes later, for a link that answers but loses the same message again and again.
        enet_peer_timeout(event.peer, 0, kNetTimeoutMs, 2 * kNetTimeoutMs);
        enet_peer_ping_interval(event.peer, kEnetPingMs);
        out.kind = NetEvent::Kind::Connected;
        out.peer = impl_->IdOf(event.peer);
        impl_->heard[out.peer] = enet_time_get();
        return true;
      case ENET_EVENT_TYPE_RECEIVE:
        out.kind = NetEvent::Kind::Received;
        out.peer = impl_->IdOf(event.peer);
        impl_->heard[out.peer] = enet_time_get();
        out.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
        return true;
      case ENET_EVENT_TYPE_DISCONNECT:
        out.kind = NetEvent::Kind::Disconnected;
        out.peer = impl_->IdOf(event.peer);
        impl_->peers.erase(out.peer);
        impl_->heard.erase(out.peer);
        event.peer->data = nullptr;
        return true;
      default:
        break;
    }
  }
  return false;
}

void EnetTransport::Flush() {
  if (impl_->host) enet_host_flush(impl_->host);
}

void EnetTransport::Drop(PeerId peer) {
  auto it = impl_->peers.find(peer);
  if (it == impl_->peers.end()) return;
  // After what is queued for it (a refusal, a goodbye); ENet resets it if it never answers.
  enet_peer_disconnect_later(it->second, 0);
  impl_->leaving[peer] = it->second;
  impl_->peers.erase(it);
  impl_->heard.erase(peer);
}

int EnetTransport::RoundTripMs(PeerId peer) {
  auto it = impl_->peers.find(peer);
  return it == impl_->peers.end() ? 0 : static_cast<int>(it->second->roundTripTime);
}

uint64_t EnetTransport::BytesSent() const {
  return impl_->sentBefore + impl_->datagramBytesSent +
         (impl_->host ? impl_->host->totalSentData : 0);
}

uint64_t EnetTransport::BytesReceived() const {
  return impl_->receivedBefore + (impl_->host ? impl_->host->totalReceivedData : 0);
}

}  // namespace gv
