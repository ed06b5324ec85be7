// The network transport over ENet (UDP with reliable ordered channels, connection management and
// its own time-outs). Peers are named by numbers of ours; no ENet type leaves this file pair.
#pragma once

#include <map>
#include <memory>

#include "platform/NetTransport.h"

namespace gv {

class EnetTransport final : public NetTransport {
 public:
  EnetTransport();
  ~EnetTransport() override;
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  bool Listen(int port, int maxPeers, std::string& error) override;
  bool Connect(const std::string& host, int port, std::string& error) override;
  void Send(PeerId peer, const std::vector<uint8_t>& data) override;
  void SendDatagram(PeerId peer, const std::vector<uint8_t>& data) override;
  NetEvent Poll(int timeoutMs) override;
  void Flush() override;
  void Drop(PeerId peer) override;
  int RoundTripMs(PeerId peer) override;
  uint64_t BytesSent() const override;
  uint64_t BytesReceived() const override;

 private:
  // ENet's events, without waiting: true with the first that is news.
  bool Service(NetEvent& out);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gv
