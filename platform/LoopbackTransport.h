// The network transport in memory: every endpoint of one LoopbackNetwork reaches the others by
// "name" and port, messages arrive whole and in order at the next Poll, and so do datagrams unless
// a test gives them faults. For the tests and the headless tools, which run several peers in one
// process; a test can cut a peer off as a time-out would.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "platform/NetTransport.h"

namespace gv {

class LoopbackNetwork;

class LoopbackTransport final : public NetTransport {
 public:
  LoopbackTransport(LoopbackNetwork& network, std::string name)
      : network_(network), name_(std::move(name)) {}
  ~LoopbackTransport() override;

  bool Listen(int port, int maxPeers, std::string& error) override;
  bool Connect(const std::string& host, int port, std::string& error) override;
  void Send(PeerId peer, const std::vector<uint8_t>& data) override;
  void SendDatagram(PeerId peer, const std::vector<uint8_t>& data) override;
  NetEvent Poll(int timeoutMs) override;
  void Flush() override {}
  void Drop(PeerId peer) override;
  int RoundTripMs(PeerId peer) override { return links_.count(peer) ? 1 : 0; }
  uint64_t BytesSent() const override { return sent_; }
  uint64_t BytesReceived() const override { return received_; }

  // Both ends see the link go, as when the peer stopped answering.
  void CutOff(PeerId peer);
  // Every link goes: this machine has left.
  void CutOffAll();
  // From now on the datagrams this machine sends meet faults, drawn from `seed`: of each hundred
  // about `lost` are lost, `twice` come twice and `late` come after the next one sent.
  void DatagramFaults(uint32_t seed, int lost, int twice, int late);
  uint64_t DatagramsSent() const { return datagrams_; }

 private:
  friend class LoopbackNetwork;
  struct Link {
    LoopbackTransport* other;
    PeerId otherId;  // how the other end names us
  };
  PeerId Attach(LoopbackTransport* other, PeerId otherId);
  void Deliver(NetEvent event) { inbox_.push_back(std::move(event)); }

  LoopbackNetwork& network_;
  std::string name_;
  int port_ = 0, maxPeers_ = 0;
  PeerId nextId_ = 1;
  std::map<PeerId, Link> links_;
  std::deque<NetEvent> inbox_;
  uint64_t sent_ = 0, received_ = 0, datagrams_ = 0;
  struct Faults {
    std::mt19937 draw;
    int lost, twice, late;
  };
  std::optional<Faults> faults_;
  std::optional<std::pair<PeerId, std::vector<uint8_t>>> held_;  // a datagram to come late
};

// The "network": who listens where.
class LoopbackNetwork {
 public:
  LoopbackTransport* Listener(const std::string& host, int port) {
    auto it = listeners_.find(host + ":" + std::to_string(port));
    return it == listeners_.end() ? nullptr : it->second;
  }

 private:
  friend class LoopbackTransport;
  std::map<std::string, LoopbackTransport*> listeners_;
};

}  // namespace gv
