// The handshake, the lobby and the lockstep of a network match.
#include "game/net/NetSession.h"

#include <algorithm>
#include <cctype>

#include "platform/FileLayer.h"

namespace gv::net {

namespace {

constexpr uint32_t kNever = UINT32_MAX;
constexpr int kPingEveryMs = 250;
// How far ahead of this machine's step a peer's input may be: a peer runs at most D steps ahead
// of the slowest and sends D ahead of its own; the rest is room for ordering.
constexpr uint32_t kLeadSlack = 64;
// The hashes and states kept for comparison.
constexpr size_t kKeptDumps = 8;
constexpr uint32_t kKeptHashSteps = 4000;
// A machine let go for being out of step has this long to send its state for the report.
constexpr int kStateAwaitedMs = 5000;
// The host keeps the inputs of steps this far behind its own for a machine that has not
// acknowledged them (one that is playing is never more than the input delay behind).
constexpr uint32_t kKeptBehind = kLeadSlack + 2 * static_cast<uint32_t>(kMaxInputDelay);

int StepMsOf(const std::string& skill) { return skill == "easy" ? 60 : skill == "hard" ? 27 : 50; }

const char* const kColours[5] = {"", "green", "orange", "blue", "red"};

}  // namespace

bool ParseServerAddress(const std::string& text, int defaultPort, std::string& host, int& port) {
  std::string t = text;
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.erase(0, 1);
  port = defaultPort;
  const size_t colon = t.find(':');
  if (colon != std::string::npos) {
    const std::string digits = t.substr(colon + 1);
    if (digits.empty() || digits.size() > 5) return false;
    for (char c : digits)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    port = std::stoi(digits);
    if (port < 1 || port > 65535) return false;
    t = t.substr(0, colon);
  }
  if (t.empty() || t.size() > 253) return false;
  for (char c : t)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  host = t;
  return true;
}

int ResendAfterMs(int stepMs) { return std::max(20, stepMs * 3 / 2); }

int InputDelayFor(int roundTripMs, int stepMs) {
  // An input travels to the host and on to the others: one round trip in all. Twice that, and
  // 20 ms for the jitter, leave room for one lost datagram (the next step's datagram carries its
  // inputs again) before the step must wait.
  const int d = 1 + (2 * roundTripMs + 20) / std::max(1, stepMs);
  return std::clamp(d, 1, kMaxInputDelay);
}

bool NetSession::Host(int port, const GameSettings& settings,
                      std::map<std::string, std::string> levelTexts, std::string& error) {
  int free = 0;
  for (int k = 2; k <= settings.wormCount; ++k)
    if (!settings.computer[k]) ++free;
  // One more than the free worms, so that a machine too many hears why it is refused.
  if (!transport_.Listen(port, std::max(1, free + 1), error)) return false;
  role_ = Role::Host;
  phase_ = Phase::Lobby;
  settings_ = settings;
  wormCount_ = settings.wormCount;
  levelTexts_ = std::move(levelTexts);
  localSlot_ = 1;
  slots_ = {};
  for (int k = 1; k <= settings.wormCount; ++k) {
    if (k == 1)
      slots_[k] = {SlotKind::Host, settings.wormNames[1]};
    else if (settings.computer[k])
      slots_[k] = {SlotKind::Computer, settings.wormNames[k]};
  }
  leaveFrame_.fill(kNever);
  return true;
}

bool NetSession::Join(const std::string& address, int defaultPort, const std::string& name,
                      std::string& error) {
  std::string host;
  int port = 0;
  if (!ParseServerAddress(address, defaultPort, host, port)) {
    error = "\"" + address +
            "\" is not a server address: type a host name or address, with \":\""
            " and the port after it if it is not " +
            std::to_string(defaultPort) + ".";
    return false;
  }
  if (!IsPlayerName(name)) {
    error = "Please type your name (up to 20 characters).";
    return false;
  }
  if (!transport_.Connect(host, port, error)) return false;
  role_ = Role::Client;
  phase_ = Phase::Connecting;
  playerName_ = name;
  leaveFrame_.fill(kNever);
  return true;
}

void NetSession::Pump() {
  for (int guard = 0; guard < 10000; ++guard) {
    NetEvent event = transport_.Poll(0);
    if (event.kind == NetEvent::Kind::None) break;
    if (event.kind == NetEvent::Kind::Connected)
      OnConnected(event.peer);
    else if (event.kind == NetEvent::Kind::Disconnected)
      OnDisconnected(event.peer, event.timedOut);
    else
      OnReceived(event.peer, event.data);
  }
  if (phase_ == Phase::Playing) Resend();
  if (role_ != Role::Host) return;
  const int64_t now = clock_();
  // A machine that connected and never said who it is holds a place for nobody; one let go for
  // being out of step that has not sent its state by now goes without.
  std::vector<PeerId> silent, late;
  for (const auto& [id, p] : peers_) {
    if (!p.hello && now - p.connectedAt > kHelloTimeoutMs) silent.push_back(id);
    if (p.letGoAt >= 0 && now - p.letGoAt > kStateAwaitedMs) late.push_back(id);
  }
  for (PeerId id : silent) DropPeer(id, "");
  for (PeerId id : late) {
    transport_.Drop(id);
    peers_.erase(id);
  }
  if (phase_ == Phase::Playing && heldSince_ >= 0 &&
      now - heldSince_ >= kWaitingShownAfterMs + kSilentPeerMs)
    HandOverSilent();
  if (phase_ == Phase::Lobby && now - lastPing_ >= kPingEveryMs) {
    lastPing_ = now;
    Message ping;
    ping.type = MsgType::Ping;
    ping.number = static_cast<uint32_t>(now);
    for (auto& [id, p] : peers_)
      if (p.hello && p.pingsOut < 100) {
        SendTo(id, ping);
        ++p.pingsOut;
      }
  }
  transport_.Flush();
}

void NetSession::OnConnected(PeerId peer) {
  if (role_ == Role::Host) {
    Peer p;
    p.connectedAt = clock_();
    peers_[peer] = p;
    return;
  }
  if (role_ == Role::Client && phase_ == Phase::Connecting && host_ == 0) {
    host_ = peer;
    Message hello;
    hello.type = MsgType::Hello;
    hello.text = kNetVersion;
    hello.name = playerName_;
    SendTo(peer, hello);
    transport_.Flush();
  }
}

void NetSession::OnDisconnected(PeerId peer, bool timedOut) {
  if (role_ == Role::Client) {
    if (phase_ == Phase::Ended) return;
    if (phase_ == Phase::Connecting && host_ == 0)
      End("Cannot connect to the server.");
    else if (peer == host_)
      // The host says goodbye (or why it lets us go) before it closes: this is the network.
      End(timedOut ? "Nothing has been heard from the host for 5 seconds: the connection is lost."
                   : "The connection to the host was lost.");
    return;
  }
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  const std::string name = it->second.name;
  const int slot = it->second.slot;
  if (slot == 0 || it->second.letGoAt >= 0) {
    peers_.erase(it);
    return;
  }
  std::string notice;
  if (timedOut && phase_ == Phase::Playing)
    notice = "Nothing has been heard from " + name + " for 5 seconds: the computer steers the " +
             kColours[slot] + " worm.";
  else if (timedOut)
    notice = "Nothing has been heard from " + name + " for 5 seconds: the " + kColours[slot] +
             " worm waits for a player again.";
  Departed(peer, notice);
}

void NetSession::Departed(PeerId peer, const std::string& notice) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  const std::string name = it->second.name;
  const int slot = it->second.slot;
  peers_.erase(it);
  if (slot == 0) {
    if (!notice.empty()) notices_.push_back(notice);
    return;
  }
  if (phase_ == Phase::Lobby) {
    slots_[slot] = {};
    notices_.push_back(notice.empty() ? name + " has left." : notice);
    SendLobby();
  } else if (phase_ == Phase::Playing) {
    HandOver(slot);
    notices_.push_back(notice.empty() ? name + " has left the game: the computer steers the " +
                                            kColours[slot] + " worm."
                                      : notice);
  } else if (!notice.empty()) {
    notices_.push_back(notice);
  }
}

void NetSession::HandOver(int slot) {
  if (leaveFrame_[slot] != kNever) return;
  const uint32_t frame = std::max(nextInput_[slot], next_);
  leaveFrame_[slot] = frame;
  Message leave;
  leave.type = MsgType::Leave;
  leave.slot = slot;
  leave.frame = frame;
  for (const auto& [id, p] : peers_)
    if (p.slot != 0 && p.slot != slot && p.letGoAt < 0) SendTo(id, leave);
  RelayReady();  // the steps that waited for this worm wait no more
}

void NetSession::DropPeer(PeerId peer, const std::string& notice, const std::string& tell) {
  auto it = peers_.find(peer);
  if (it != peers_.end() && it->second.hello && !tell.empty()) {
    Message drop;
    drop.type = MsgType::Drop;
    drop.text = tell.substr(0, kMaxReasonBytes);
    SendTo(peer, drop);
    transport_.Flush();
  }
  transport_.Drop(peer);  // after what is queued for it
  Departed(peer, notice);
}

void NetSession::Held() {
  if (role_ == Role::Host && phase_ == Phase::Playing && heldSince_ < 0) heldSince_ = clock_();
}

void NetSession::HandOverSilent() {
  heldSince_ = -1;  // a fresh wait for whoever is missing next
  auto it = inputs_.find(next_);
  std::vector<PeerId> silent;
  for (int k = 2; k <= 4; ++k) {
    if (!Needs(k, next_) || (it != inputs_.end() && it->second[k])) continue;
    for (const auto& [id, p] : peers_)
      if (p.slot == k && p.letGoAt < 0) silent.push_back(id);
  }
  for (PeerId id : silent) {
    const Peer& p = peers_[id];
    DropPeer(id,
             "Nothing came from " + p.name + " for 5 seconds: the computer steers the " +
                 kColours[p.slot] + " worm.",
             "The others waited 5 seconds for this machine's keys, so the host has handed your "
             "worm to the computer.");
  }
}

void NetSession::End(const std::string& message) {
  if (phase_ == Phase::Ended) return;
  phase_ = Phase::Ended;
  endMessage_ = message;
}

void NetSession::SendLobby() {
  Message lobby;
  lobby.type = MsgType::Lobby;
  lobby.slots = slots_;
  lobby.number = static_cast<uint32_t>(settings_.wormCount);
  for (const auto& [id, p] : peers_) {
    if (p.slot == 0) continue;
    lobby.slot = p.slot;
    SendTo(id, lobby);
  }
}

void NetSession::OnReceived(PeerId peer, const std::vector<uint8_t>& data) {
  std::string error;
  const std::optional<Message> m = Decode(data, error);
  if (role_ == Role::Host) {
    auto it = peers_.find(peer);
    if (it == peers_.end()) return;
    Peer& p = it->second;
    const std::string who = p.name.empty() ? "A machine" : p.name;
    if (!WithinRate(p.windowStart, p.messagesInWindow)) {
      DropPeer(peer, who + " sent more messages than the game needs and was let go.",
               "The host let this machine go: it sent more messages than the game needs.");
      return;
    }
    if (!m) {
      DropPeer(peer, who + " sent a message the game cannot read (" + error + ") and was let go.",
               "The host let this machine go: it sent a message the host cannot read.");
      return;
    }
    HostReceives(peer, p, *m);
    return;
  }
  if (role_ != Role::Client || peer != host_ || phase_ == Phase::Ended) return;
  if (!WithinRate(hostWindowStart_, hostMessages_)) {
    transport_.Drop(host_);
    End("The host sent more messages than the game needs.");
    return;
  }
  if (!m) {
    transport_.Drop(host_);
    End("The host sent a message the game cannot read (" + error + ").");
    return;
  }
  ClientReceives(*m);
}

bool NetSession::WithinRate(int64_t& windowStart, int& count) {
  const int64_t now = clock_();
  if (count == 0 || now - windowStart >= 1000 || now < windowStart) {
    windowStart = now;
    count = 0;
  }
  return ++count <= kMaxMessagesPerSecond;
}

void NetSession::HostReceives(PeerId peer, Peer& p, const Message& m) {
  const std::string who = p.name.empty() ? "A machine" : p.name;
  auto bad = [&](const std::string& why) {
    // `p` is gone after this.
    DropPeer(peer, who + " broke the rules of the game (" + why + ") and was let go.",
             "The host let this machine go: it broke the rules of the game (" + why + ").");
  };
  if (p.letGoAt >= 0) {
    // Out of step: only its state, for the report, is still of interest.
    if (m.type == MsgType::StateDump && m.frame == p.outOfStepAfter) {
      AddToReport("\n" + p.name + "'s state (worm " + std::to_string(p.slot) + ") after step " +
                  std::to_string(m.frame) + ":\n" + m.text);
      WriteLog();
      transport_.Drop(peer);
      peers_.erase(peer);
    }
    return;
  }
  if (!p.hello) {
    if (m.type != MsgType::Hello) return bad("it did not say who it is");
    p.hello = true;
    p.name = m.name;
    Message refuse;
    refuse.type = MsgType::Refuse;
    std::string notice;
    if (m.text != kNetVersion) {
      refuse.text = std::string("The server runs version ") + kNetVersion +
                    " of the game; this game is version " + m.text + ".";
      notice = m.name + " was refused: that game is version " + m.text + ", this game version " +
               kNetVersion + ".";
    } else if (phase_ != Phase::Lobby) {
      refuse.text = "The game has already started.";
    } else {
      int slot = 0;
      for (int k = 2; k <= settings_.wormCount && !slot; ++k)
        if (slots_[k].kind == SlotKind::Open) slot = k;
      if (!slot) refuse.text = "The game is full.";
      p.slot = slot;
    }
    if (!refuse.text.empty()) {
      SendTo(peer, refuse);
      transport_.Flush();
      notices_.push_back(notice.empty() ? m.name + " was refused: " + refuse.text : notice);
      p.slot = 0;
      transport_.Drop(peer);
      peers_.erase(peer);
      return;
    }
    slots_[p.slot] = {SlotKind::Client, p.name};
    notices_.push_back(p.name + " has joined with the " + kColours[p.slot] + " worm.");
    SendLobby();
    return;
  }
  switch (m.type) {
    case MsgType::Pong: {
      if (p.pingsOut == 0) return bad("an answer to no ping");
      --p.pingsOut;
      const int64_t rtt = clock_() - static_cast<int64_t>(m.number);
      if (rtt >= 0 && rtt < 60000 && (p.bestRtt < 0 || rtt < p.bestRtt))
        p.bestRtt = static_cast<int>(rtt);
      return;
    }
    case MsgType::Steps:
      if (phase_ == Phase::Ended) return;
      if (phase_ != Phase::Playing) return bad("keys before the start");
      HostReceivesSteps(peer, p, m, bad);
      return;
    case MsgType::StateDump:
      return;  // too late, or never asked for
    default:
      return bad("a message only a server sends");
  }
}

void NetSession::ClientReceives(const Message& m) {
  switch (m.type) {
    case MsgType::Refuse:
      transport_.Drop(host_);
      End(m.text);
      return;
    case MsgType::Bye:
      transport_.Drop(host_);
      End("The host has left the game");
      return;
    case MsgType::Drop:
      transport_.Drop(host_);
      End(m.text);
      return;
    case MsgType::Ping: {
      if (phase_ != Phase::Connecting && phase_ != Phase::Lobby) break;  // the host pings the lobby
      Message pong;
      pong.type = MsgType::Pong;
      pong.number = m.number;
      SendTo(host_, pong);
      return;
    }
    case MsgType::Lobby:
      if (phase_ != Phase::Connecting && phase_ != Phase::Lobby) break;
      if (m.slots[m.slot].kind != SlotKind::Client || m.slots[m.slot].name != playerName_) break;
      phase_ = Phase::Lobby;
      slots_ = m.slots;
      localSlot_ = m.slot;
      wormCount_ = static_cast<int>(m.number);
      return;
    case MsgType::Start:
      if (phase_ != Phase::Lobby || m.start.yourSlot != localSlot_) break;
      start_ = m.start;
      slots_ = m.start.slots;
      phase_ = Phase::Playing;
      next_ = 0;
      resendMs_ = ResendAfterMs(StepMsOf(start_.settings.skill));
      for (int d = 0; d < start_.inputDelay; ++d) SendLocalInput(static_cast<uint32_t>(d), false);
      SendStepsToHost();
      return;
    case MsgType::Steps:
      // A datagram may overtake the start it follows.
      if (phase_ == Phase::Lobby) return;
      if (phase_ != Phase::Playing || !ClientReceivesSteps(m)) break;
      return;
    case MsgType::Leave:
      if (phase_ != Phase::Playing || m.slot == localSlot_ ||
          slots_[m.slot].kind != SlotKind::Client || leaveFrame_[m.slot] != kNever ||
          m.frame < nextInput_[m.slot] || m.frame < next_ ||
          m.frame > next_ + kLeadSlack + 2 * static_cast<uint32_t>(kMaxInputDelay))
        break;
      leaveFrame_[m.slot] = m.frame;
      notices_.push_back(slots_[m.slot].name + " has left the game: the computer steers the " +
                         kColours[m.slot] + " worm.");
      return;
    case MsgType::Desync:
      if (phase_ != Phase::Playing) break;
      Desync(m.frame);
      return;
    default:
      break;
  }
  transport_.Drop(host_);
  End("The host sent a message the game did not expect.");
}

bool NetSession::CanStart() const {
  if (role_ != Role::Host || phase_ != Phase::Lobby) return false;
  for (int k = 2; k <= settings_.wormCount; ++k)
    if (slots_[k].kind == SlotKind::Open) return false;
  return true;
}

void NetSession::MakeComputer(int slot) {
  if (role_ != Role::Host || phase_ != Phase::Lobby || slot < 2 || slot > settings_.wormCount ||
      slots_[slot].kind != SlotKind::Open)
    return;
  slots_[slot] = {SlotKind::Computer, settings_.wormNames[slot]};
  settings_.computer[slot] = 1;
  SendLobby();
}

bool NetSession::StartMatch(uint32_t seed) {
  if (!CanStart()) return false;
  int worstRtt = 0;
  for (const auto& [id, p] : peers_) {
    if (p.slot == 0) continue;
    int rtt = p.bestRtt >= 0 ? p.bestRtt : transport_.RoundTripMs(id);
    worstRtt = std::max(worstRtt, rtt);
  }
  const int stepMs = StepMsOf(settings_.skill);
  start_.settings = settings_;
  for (int k = 1; k <= 4; ++k) {
    if (slots_[k].kind == SlotKind::Host || slots_[k].kind == SlotKind::Client)
      start_.settings.wormNames[k] = slots_[k].name;
    start_.settings.computer[k] = slots_[k].kind == SlotKind::Computer ? 1 : 0;
  }
  // Only the levels the sequence names travel, each once.
  start_.levelTexts.clear();
  for (int i = 1; i <= settings_.levelCount; ++i) {
    const std::string& name = settings_.levels[i];
    auto it = levelTexts_.find(name);
    if (it == levelTexts_.end()) return false;
    start_.levelTexts[name] = it->second;
  }
  start_.seed = seed;
  start_.inputDelay = InputDelayFor(worstRtt, stepMs);
  start_.slots = slots_;
  // Machines still in the handshake are too late.
  std::vector<PeerId> late;
  for (const auto& [id, p] : peers_)
    if (p.slot == 0) late.push_back(id);
  for (PeerId id : late) {
    transport_.Drop(id);
    peers_.erase(id);
  }
  Message m;
  m.type = MsgType::Start;
  for (const auto& [id, p] : peers_) {
    m.start = start_;
    m.start.yourSlot = p.slot;
    SendTo(id, m);
  }
  start_.yourSlot = 1;
  phase_ = Phase::Playing;
  next_ = 0;
  resendMs_ = ResendAfterMs(stepMs);
  transport_.Flush();  // the start goes before the first datagram
  for (int d = 0; d < start_.inputDelay; ++d) SendLocalInput(static_cast<uint32_t>(d), false);
  RelayReady();
  return true;
}

bool NetSession::Needs(int slot, uint32_t frame) const {
  const SlotKind kind = slots_[slot].kind;
  if (kind != SlotKind::Host && kind != SlotKind::Client) return false;
  return frame < leaveFrame_[slot];
}

bool NetSession::StoreInput(int slot, uint32_t frame, std::vector<Dir> dirs) {
  if (slot < 1 || slot > 4 || frame != nextInput_[slot] || frame >= leaveFrame_[slot] ||
      frame > next_ + kLeadSlack + 2 * static_cast<uint32_t>(kMaxInputDelay))
    return false;
  ++nextInput_[slot];
  inputs_[frame][slot] = std::move(dirs);
  return true;
}

void NetSession::SendLocalInput(uint32_t frame, bool send) {
  std::vector<Dir> dirs;
  dirs.swap(localDirs_);
  if (!StoreInput(localSlot_, frame, dirs)) return;  // our worm was let go meanwhile
  if (role_ == Role::Host) {
    if (send) RelayReady();
    return;
  }
  if (unacked_.empty()) unackedFrom_ = frame;
  unacked_.push_back(std::move(dirs));
  if (unacked_.size() > kKeptBehind) {  // a host that acknowledges nothing gets no more of them
    unacked_.pop_front();
    ++unackedFrom_;
  }
  if (send) SendStepsToHost();
}

void NetSession::RelayReady() {
  // A step's inputs go on to a machine once all it needs of them are here (its own it has), in
  // the one datagram of that step, where each sent as it came would take a datagram of its own.
  // None comes later than it would have: the step waits for the last of them anyway.
  for (auto& [id, p] : peers_) {
    if (p.slot == 0 || p.letGoAt >= 0) continue;
    const uint32_t before = p.relayed;
    for (;; ++p.relayed) {
      auto it = inputs_.find(p.relayed);
      if (it == inputs_.end()) break;
      bool all = true;
      for (int k = 1; k <= 4 && all; ++k)
        if (k != p.slot && Needs(k, p.relayed) && !it->second[k]) all = false;
      if (!all) break;
    }
    if (p.relayed != before) SendSteps(id, p);
  }
  PruneInputs();
}

void NetSession::SendSteps(PeerId id, Peer& p, bool again) {
  Message m;
  m.type = MsgType::Steps;
  m.again = again;
  m.ack = nextInput_[p.slot];
  m.frame = std::max(p.acked, keptFrom_);
  // One datagram carries steps of one set of worms: where a worm goes to the computer, the
  // steps after it go once the machine has acknowledged those before.
  for (uint32_t f = m.frame; f < p.relayed && m.steps.size() < kMaxStepsPerDatagram; ++f) {
    int worms = 0;
    for (int k = 1; k <= 4; ++k)
      if (k != p.slot && Needs(k, f)) worms |= 1 << (k - 1);
    if (f == m.frame) m.worms = worms;
    if (worms != m.worms) break;
    auto it = inputs_.find(f);
    if (it == inputs_.end()) break;
    StepKeys keys;
    for (int k = 1; k <= 4; ++k)
      if (worms & (1 << (k - 1))) keys[k] = it->second[k].value_or(std::vector<Dir>());
    m.steps.push_back(std::move(keys));
  }
  if (m.steps.empty()) m.worms = 0;
  transport_.SendDatagram(id, Encode(m));
  p.lastSent = clock_();
}

void NetSession::SendStepsToHost(bool again) {
  Message m;
  m.type = MsgType::Steps;
  m.again = again;
  m.ack = ClientAck();
  m.frame = unackedFrom_;
  for (size_t i = 0; i < unacked_.size() && i < kMaxStepsPerDatagram; ++i) {
    StepKeys keys;
    keys[localSlot_] = unacked_[i];
    m.steps.push_back(std::move(keys));
  }
  if (!m.steps.empty()) m.worms = 1 << (localSlot_ - 1);
  const uint32_t upTo = unackedFrom_ + static_cast<uint32_t>(m.steps.size());
  for (PendingHash& h : pendingHashes_) {
    m.hashes.emplace_back(h.frame, h.hash);
    ++h.carried;
    if (!h.confirmedBy && !m.steps.empty() && upTo > sentUpTo_) h.confirmedBy = upTo;
  }
  sentUpTo_ = std::max(sentUpTo_, upTo);
  transport_.SendDatagram(host_, Encode(m));
  // Once the steps have stopped (the match is over) no new input confirms a hash: twenty
  // datagrams carried it, and one of them came.
  while (!pendingHashes_.empty() && !pendingHashes_.front().confirmedBy &&
         pendingHashes_.front().carried >= 20)
    pendingHashes_.pop_front();
  lastSentHost_ = clock_();
}

void NetSession::Resend() {
  const int64_t now = clock_();
  if (role_ == Role::Client) {
    if ((!unacked_.empty() || !pendingHashes_.empty()) && now - lastSentHost_ >= resendMs_)
      SendStepsToHost(true);
    return;
  }
  for (auto& [id, p] : peers_)
    if (p.slot != 0 && p.letGoAt < 0 && p.acked < p.relayed && now - p.lastSent >= resendMs_)
      SendSteps(id, p, true);
}

void NetSession::HostReceivesSteps(PeerId id, Peer& p, const Message& m,
                                   const std::function<void(const char*)>& bad) {
  const int slot = p.slot;
  p.acked = std::max(p.acked, std::min(NearestFrame(m.ack, next_), p.relayed));
  if (!m.steps.empty()) {
    if (m.worms != 1 << (slot - 1)) return bad("an input for another worm");
    const uint32_t first = NearestFrame(m.frame, next_);
    for (size_t i = 0; i < m.steps.size(); ++i) {
      const uint32_t f = first + static_cast<uint32_t>(i);
      if (f < nextInput_[slot]) continue;  // had it already
      if (!StoreInput(slot, f, m.steps[i][slot])) return bad("an input out of order");
    }
  }
  for (const auto& [wire, hash] : m.hashes) {
    const uint32_t f = NearestFrame(wire, next_);
    if (f < p.hashedUpTo) continue;  // came before
    if (f > next_ + kLeadSlack + 2 * kMaxInputDelay) return bad("a hash out of order");
    if ((f + 1) % kHashInterval != 0) return bad("a hash for a step that is not checked");
    p.hashedUpTo = f + 1;
    CompareHash(f, slot, hash);
    if (p.letGoAt >= 0) return;  // out of step: let go
  }
  const int64_t sent = p.lastSent;
  RelayReady();
  if (m.again && p.lastSent == sent) SendSteps(id, p);  // the acknowledgement it waits for
}

bool NetSession::ClientReceivesSteps(const Message& m) {
  if (!m.hashes.empty()) return false;  // hashes go to the host only
  const uint32_t acked = std::min(NearestFrame(m.ack, next_), nextInput_[localSlot_]);
  while (!unacked_.empty() && unackedFrom_ < acked) {
    unacked_.pop_front();
    ++unackedFrom_;
  }
  if (unacked_.empty()) unackedFrom_ = std::max(unackedFrom_, acked);
  while (!pendingHashes_.empty() && pendingHashes_.front().confirmedBy &&
         pendingHashes_.front().confirmedBy <= acked)
    pendingHashes_.pop_front();
  if (m.steps.empty()) {
    if (m.again) SendStepsToHost();
    return true;
  }
  for (int k = 1; k <= 4; ++k) {
    if (!(m.worms & (1 << (k - 1)))) continue;
    if (k == localSlot_ || (slots_[k].kind != SlotKind::Host && slots_[k].kind != SlotKind::Client))
      return false;
  }
  const uint32_t first = NearestFrame(m.frame, next_);
  for (size_t i = 0; i < m.steps.size(); ++i) {
    const uint32_t f = first + static_cast<uint32_t>(i);
    for (int k = 1; k <= 4; ++k) {
      if (!(m.worms & (1 << (k - 1))) || f < nextInput_[k]) continue;
      // The next step of this worm's, or nothing: the host sends no gaps and no worm after its
      // machine was let go.
      if (!StoreInput(k, f, m.steps[i][k])) return false;
    }
  }
  if (m.again) SendStepsToHost();  // the acknowledgement it waits for
  return true;
}

uint32_t NetSession::ClientAck() const {
  uint32_t ack = UINT32_MAX;
  for (int k = 1; k <= 4; ++k) {
    if (k == localSlot_ || (slots_[k].kind != SlotKind::Host && slots_[k].kind != SlotKind::Client))
      continue;
    if (nextInput_[k] < leaveFrame_[k]) ack = std::min(ack, nextInput_[k]);
  }
  return ack == UINT32_MAX ? next_ : ack;
}

void NetSession::PruneInputs() {
  uint32_t keep = next_;  // a step not yet run needs its inputs
  for (const auto& [id, p] : peers_)
    if (p.slot != 0 && p.letGoAt < 0) keep = std::min(keep, p.acked);
  keep = std::max(keep, next_ > kKeptBehind ? next_ - kKeptBehind : 0);
  keptFrom_ = std::max(keptFrom_, keep);
  while (!inputs_.empty() && inputs_.begin()->first < keptFrom_) inputs_.erase(inputs_.begin());
}

void NetSession::QueueLocalDir(Dir d) {
  if (localDirs_.size() < static_cast<size_t>(kMaxInputsPerStep)) localDirs_.push_back(d);
}

bool NetSession::FrameReady() const {
  if (phase_ != Phase::Playing) return false;
  auto it = inputs_.find(next_);
  for (int k = 1; k <= 4; ++k) {
    if (!Needs(k, next_)) continue;
    if (it == inputs_.end() || !it->second[k]) return false;
  }
  return true;
}

NetSession::Frame NetSession::TakeFrame() {
  Frame f;
  f.frame = next_;
  auto it = inputs_.find(next_);
  for (int k = 1; k <= 4; ++k) {
    if (leaveFrame_[k] == next_) f.toComputer.push_back(k);
    if (it != inputs_.end() && it->second[k] && Needs(k, next_)) f.dirs[k] = *it->second[k];
  }
  // A client is done with the step; the host keeps it for the machines yet to acknowledge it
  // (its own keys' relay forgets what all have).
  if (it != inputs_.end() && role_ == Role::Client) inputs_.erase(it);
  ++next_;
  heldSince_ = -1;
  // This machine's keys for the step D ahead; its worm may have been let go meanwhile.
  if (phase_ == Phase::Playing)
    SendLocalInput(next_ + static_cast<uint32_t>(start_.inputDelay) - 1);
  transport_.Flush();
  return f;
}

std::string NetSession::WaitingFor() const {
  if (phase_ != Phase::Playing) return {};
  auto it = inputs_.find(next_);
  for (int k = 1; k <= 4; ++k) {
    if (!Needs(k, next_)) continue;
    if (it == inputs_.end() || !it->second[k]) return slots_[k].name;
  }
  return {};
}

void NetSession::FrameDone(uint32_t frame, uint64_t hash,
                           const std::function<std::string()>& dump) {
  if (phase_ != Phase::Playing || (frame + 1) % kHashInterval != 0) return;
  dumps_.emplace_back(frame, dump());
  if (dumps_.size() > kKeptDumps) dumps_.pop_front();
  if (role_ == Role::Client) {
    // It goes with the next datagram, and with each after it until the host has it.
    pendingHashes_.push_back({frame, hash, 0});
    if (pendingHashes_.size() > static_cast<size_t>(kMaxHashesPerDatagram))
      pendingHashes_.pop_front();
    return;
  }
  ownHashes_[frame] = hash;
  while (!ownHashes_.empty() && ownHashes_.begin()->first + kKeptHashSteps < frame)
    ownHashes_.erase(ownHashes_.begin());
  // What came early for this step is compared now; nothing is kept for steps gone by.
  while (!theirHashes_.empty() && theirHashes_.begin()->first <= frame) {
    const auto [f, reported] = *theirHashes_.begin();
    theirHashes_.erase(theirHashes_.begin());
    for (int k = 2; k <= 4; ++k)
      if (reported[k] && f == frame) CompareHash(frame, k, *reported[k]);
  }
}

void NetSession::CompareHash(uint32_t frame, int slot, uint64_t theirs) {
  if (phase_ != Phase::Playing) return;
  auto own = ownHashes_.find(frame);
  if (own == ownHashes_.end()) {
    // The host has not got there yet (a client may be a few steps ahead).
    if (frame + 1 >= next_) theirHashes_[frame][slot] = theirs;
    return;
  }
  if (own->second != theirs) LetGoOutOfStep(slot, frame);
}

std::string NetSession::OwnState(uint32_t frame) const {
  for (const auto& [f, text] : dumps_)
    if (f == frame) return text;
  return {};
}

void NetSession::LetGoOutOfStep(int slot, uint32_t frame) {
  PeerId peer = 0;
  for (const auto& [id, p] : peers_)
    if (p.slot == slot && p.letGoAt < 0) peer = id;
  if (!peer) return;
  Peer& p = peers_[peer];
  const std::string where = logPath_.empty() ? "" : " Both states are written to " + logPath_ + ".";
  Message m;
  m.type = MsgType::Desync;
  m.frame = frame;
  SendTo(peer, m);
  transport_.Flush();
  p.letGoAt = clock_();
  p.outOfStepAfter = frame;
  HandOver(slot);
  notices_.push_back(p.name + "'s game went out of step after step " + std::to_string(frame) +
                     " and was let go: the computer steers the " + kColours[slot] + " worm." +
                     where);
  AddToReport("The game went out of step after step " + std::to_string(frame) + ": " + p.name +
              "'s game (worm " + std::to_string(slot) + ") differs from the host's.\n\n" +
              "The host's state (worm 1) after step " + std::to_string(frame) + ":\n" +
              OwnState(frame));
  WriteLog();
}

void NetSession::Desync(uint32_t frame) {
  desyncFrame_ = frame;
  const std::string mine = OwnState(frame);
  const std::string where =
      logPath_.empty() ? "" : " This game's state is written to " + logPath_ + ".";
  End("The game went out of step after step " + std::to_string(frame) +
      ": this game differs from the host's, so the host has handed your worm to the computer." +
      where);
  AddToReport("The game went out of step after step " + std::to_string(frame) +
              ": this game differs from the host's.\n\n" + "This game's state (worm " +
              std::to_string(localSlot_) + ") after step " + std::to_string(frame) + ":\n" + mine);
  Message m;
  m.type = MsgType::StateDump;
  m.frame = frame;
  m.text = mine.substr(0, kMaxDumpBytes);
  SendTo(host_, m);
  transport_.Flush();
  WriteLog();
}

void NetSession::AddToReport(const std::string& text) {
  // A match may see several machines go: each report follows the last, up to the cap.
  if (!logText_.empty()) logText_ += "\n\n";
  logText_ += text;
  if (logText_.size() > kMaxReportBytes) logText_.resize(kMaxReportBytes);
}

void NetSession::WriteLog() {
  // A file of the game's own: replaced whole, never written through a link or into a pipe.
  if (!logPath_.empty()) ReplaceOwned(logPath_, logText_);
}

std::vector<std::pair<std::string, int>> NetSession::RoundTrips() {
  std::vector<std::pair<std::string, int>> out;
  if (role_ == Role::Host) {
    for (const auto& [id, p] : peers_)
      if (p.slot) out.emplace_back(p.name, transport_.RoundTripMs(id));
  } else if (host_ && phase_ != Phase::Ended) {
    out.emplace_back(slots_[1].name, transport_.RoundTripMs(host_));
  }
  return out;
}

std::vector<std::string> NetSession::TakeNotices() {
  std::vector<std::string> out;
  out.swap(notices_);
  return out;
}

void NetSession::Leave() {
  if (role_ == Role::Host) {
    Message bye;
    bye.type = MsgType::Bye;
    bye.text = "The host has left the game";
    // Every machine hears it, also one still in the handshake.
    for (const auto& [id, p] : peers_)
      if (p.letGoAt < 0) SendTo(id, bye);
    transport_.Flush();
    for (const auto& [id, p] : peers_) transport_.Drop(id);
    peers_.clear();
  } else if (host_) {
    transport_.Drop(host_);
  }
  End("You have left the game.");
}

}  // namespace gv::net
