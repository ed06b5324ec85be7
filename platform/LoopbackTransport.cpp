// The in-memory network transport.
#include "platform/LoopbackTransport.h"

namespace gv {

LoopbackTransport::~LoopbackTransport() {
  CutOffAll();
  for (auto it = network_.listeners_.begin(); it != network_.listeners_.end();) {
    if (it->second == this)
      it = network_.listeners_.erase(it);
    else
      ++it;
  }
}

bool LoopbackTransport::Listen(int port, int maxPeers, std::string& error) {
  const std::string key = name_ + ":" + std::to_string(port);
  if (network_.listeners_.count(key)) {
    error = "Port " + std::to_string(port) + " is already in use.";
    return false;
  }
  network_.listeners_[key] = this;
  port_ = port;
  maxPeers_ = maxPeers;
  return true;
}

PeerId LoopbackTransport::Attach(LoopbackTransport* other, PeerId otherId) {
  const PeerId id = nextId_++;
  links_[id] = {other, otherId};
  return id;
}

bool LoopbackTransport::Connect(const std::string& host, int port, std::string& /*error*/) {
  LoopbackTransport* server = network_.Listener(host, port);
  // As a real network: nobody there is a connection that never comes up.
  if (!server || static_cast<int>(server->links_.size()) >= server->maxPeers_) {
    NetEvent gone;
    gone.kind = NetEvent::Kind::Disconnected;
    gone.peer = nextId_++;
    Deliver(std::move(gone));
    return true;
  }
  const PeerId mine = nextId_++;
  const PeerId theirs = server->Attach(this, mine);
  links_[mine] = {server, theirs};
  NetEvent up;
  up.kind = NetEvent::Kind::Connected;
  up.peer = mine;
  Deliver(up);
  up.peer = theirs;
  server->Deliver(up);
  return true;
}

void LoopbackTransport::Send(PeerId peer, const std::vector<uint8_t>& data) {
  auto it = links_.find(peer);
  if (it == links_.end()) return;
  NetEvent event;
  event.kind = NetEvent::Kind::Received;
  event.peer = it->second.otherId;
  event.data = data;
  sent_ += data.size();
  it->second.other->received_ += data.size();
  it->second.other->Deliver(std::move(event));
}

void LoopbackTransport::SendDatagram(PeerId peer, const std::vector<uint8_t>& data) {
  if (data.size() > kMaxDatagramBytes) return;
  ++datagrams_;
  if (!faults_) return Send(peer, data);
  const int draw = static_cast<int>(faults_->draw() % 100);
  std::optional<std::pair<PeerId, std::vector<uint8_t>>> late;
  late.swap(held_);
  if (draw < faults_->lost) {
    sent_ += data.size();
  } else if (draw < faults_->lost + faults_->twice) {
    Send(peer, data);
    Send(peer, data);
  } else if (draw < faults_->lost + faults_->twice + faults_->late && !late) {
    held_.emplace(peer, data);
  } else {
    Send(peer, data);
  }
  if (late) Send(late->first, late->second);
}

void LoopbackTransport::DatagramFaults(uint32_t seed, int lost, int twice, int late) {
  faults_ = Faults{std::mt19937(seed), lost, twice, late};
}

NetEvent LoopbackTransport::Poll(int /*timeoutMs*/) {
  if (inbox_.empty()) return {};
  NetEvent event = std::move(inbox_.front());
  inbox_.pop_front();
  return event;
}

void LoopbackTransport::Drop(PeerId peer) {
  auto it = links_.find(peer);
  if (it == links_.end()) return;
  const Link link = it->second;
  links_.erase(it);
  link.other->links_.erase(link.otherId);
  NetEvent gone;
  gone.kind = NetEvent::Kind::Disconnected;
  gone.peer = link.otherId;
  link.other->Deliver(std::move(gone));
}

void LoopbackTransport::CutOff(PeerId peer) {
  auto it = links_.find(peer);
  if (it == links_.end()) return;
  const Link link = it->second;
  links_.erase(it);
  link.other->links_.erase(link.otherId);
  NetEvent gone;
  gone.kind = NetEvent::Kind::Disconnected;
  gone.timedOut = true;
  gone.peer = link.otherId;
  link.other->Deliver(gone);
  gone.peer = peer;
  Deliver(std::move(gone));
}

void LoopbackTransport::CutOffAll() {
  while (!links_.empty()) CutOff(links_.begin()->first);
}

}  // namespace gv
