// One machine's side of a network match: the handshake, the lobby, and the lockstep of inputs.
// The host (worm 1) takes peers into the free human worms after the handshake, sends the start
// (settings, level texts, seed, slot table, input delay), relays every peer's inputs to the others
// and compares the state hashes; a client joins, waits in the lobby and plays. A step may run only
// when every playing worm's inputs for it are in. Plain C++ over the NetTransport interface; what
// it knows of time comes from the clock it is given, never from the game's rules.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/net/NetMessages.h"
#include "platform/NetTransport.h"

namespace gv::net {

// Steps between two comparisons of the state hash.
constexpr uint32_t kHashInterval = 20;
// A connected machine that has not said who it is by then is let go.
constexpr int kHelloTimeoutMs = 5000;
// A due step held up this long shows "Waiting for NAME..." over the arena; when the notice has
// stood kSilentPeerMs more, the host hands the worms it waits for to the computer.
constexpr int kWaitingShownAfterMs = 1000;
constexpr int kSilentPeerMs = 5000;
// More messages than this from one peer in one second drop it: play needs a few dozen (a step's
// keys and a hash now and then), and the lobby's pings are answered one for one.
constexpr int kMaxMessagesPerSecond = 5000;
// The desync report's largest size.
constexpr size_t kMaxReportBytes = 2 * 1024 * 1024;
// In play each machine sends the other side one datagram a step: its keys of the steps the other
// side has not acknowledged, and how far it has the other side's. When nothing has gone to a
// machine for one and a half steps (the match waits, a datagram was lost) and it has not
// acknowledged everything, the same goes again, and again; a datagram that went again is answered
// at once, with the acknowledgement it wants.
int ResendAfterMs(int stepMs);

// "host" or "host:port" as the player types it; false when it is not a plain host name or address
// with an optional port 1..65535.
bool ParseServerAddress(const std::string& text, int defaultPort, std::string& host, int& port);

// The input delay for a measured round trip: a LAN's round trip fits in one step.
int InputDelayFor(int roundTripMs, int stepMs);

class NetSession {
 public:
  enum class Role { None, Host, Client };
  enum class Phase { Idle, Connecting, Lobby, Playing, Ended };
  using Clock = std::function<int64_t()>;  // milliseconds of the machine's monotonic clock

  NetSession(NetTransport& transport, Clock clock) : transport_(transport), clock_(clock) {}

  // ---- Setting up ----
  // The host: listens on `port` with the match's settings (worm 1 is the host's own, computer
  // worms marked) and the level texts of its sequence by level name.
  bool Host(int port, const GameSettings& settings, std::map<std::string, std::string> levelTexts,
            std::string& error);
  // A client: connects to `address` ("host" or "host:port") as player `name`.
  bool Join(const std::string& address, int defaultPort, const std::string& name,
            std::string& error);
  // Where the states go when two machines differ; empty: nowhere.
  void SetLogPath(std::string path) { logPath_ = std::move(path); }

  // Takes every event the transport has; sends the lobby's pings. Never runs a step: call it as
  // often as you like, also from inside a modal loop.
  void Pump();

  Role role() const { return role_; }
  Phase phase() const { return phase_; }
  // The worms' players as the host sees them ([1..4]).
  const SlotTable& Slots() const { return slots_; }
  int LocalSlot() const { return localSlot_; }
  // The worms of the match being set up (known to a client from the first lobby message).
  int WormCount() const { return wormCount_; }
  // Host, lobby: every human worm has its player.
  bool CanStart() const;
  // Host, lobby: a worm still waiting for a player goes to the computer.
  void MakeComputer(int slot);
  // Host, lobby: sends the start to everyone. `seed` seeds every machine's generator.
  bool StartMatch(uint32_t seed);
  // What the match plays with, once it has started (a client: as the host sent it).
  const StartInfo& Start() const { return start_; }
  int InputDelay() const { return start_.inputDelay; }

  // ---- The lockstep ----
  uint32_t NextFrame() const { return next_; }
  // Every worm's inputs for the next step are in.
  bool FrameReady() const;
  struct Frame {
    uint32_t frame = 0;
    std::array<std::vector<Dir>, 5> dirs;  // by worm, in the order pressed
    std::vector<int> toComputer;           // worms whose machine left: the computer steers now
  };
  // The next step's inputs (FrameReady first); sends this machine's keys for the step D ahead.
  Frame TakeFrame();
  // A direction key of this machine's worm, for the next step it sends.
  void QueueLocalDir(Dir d);
  // After a step: every kHashInterval steps the hash is compared; `dump` gives the state's text.
  void FrameDone(uint32_t frame, uint64_t hash, const std::function<std::string()>& dump);
  // The player whose inputs the next step waits for; empty when none is missing.
  std::string WaitingFor() const;
  // The next step is due and its inputs are not all in (the match calls it): a host that has
  // waited kWaitingShownAfterMs + kSilentPeerMs hands the missing worms to the computer.
  void Held();
  // Each other machine's player and the round trip to it (a client knows only the host's).
  std::vector<std::pair<std::string, int>> RoundTrips();

  // ---- The end ----
  // Why the match or the lobby ended (Phase::Ended), for the player.
  const std::string& EndMessage() const { return endMessage_; }
  // Things the player should hear of that do not end the match (a peer left, was refused).
  std::vector<std::string> TakeNotices();
  // This machine leaves: the host tells the others it is gone.
  void Leave();

  // How much the session holds (inputs, hashes, states, notices, peers, the report's bytes / 1024):
  // bounded whatever the peers send, as the fuzz target checks.
  size_t Kept() const {
    return inputs_.size() + ownHashes_.size() + theirHashes_.size() + dumps_.size() +
           notices_.size() + peers_.size() + localDirs_.size() + unacked_.size() +
           pendingHashes_.size() + logText_.size() / 1024;
  }

 private:
  struct Peer {
    int slot = 0;  // 0 until the handshake gave it a worm
    std::string name;
    bool hello = false;
    int64_t connectedAt = 0;
    int bestRtt = -1;
    uint32_t hashedUpTo = 0;   // the last step it reported a hash for (+1)
    int pingsOut = 0;          // pings it has not answered yet
    int64_t windowStart = 0;   // the second its messages are counted in
    int messagesInWindow = 0;  // and how many came in it
    int64_t letGoAt = -1;      // out of step: its worm is the computer's, its state still awaited
    uint32_t outOfStepAfter = 0;
    uint32_t relayed = 0;   // the first step whose others' inputs are not all here yet
    uint32_t acked = 0;     // it has the others' inputs of every step before this one
    int64_t lastSent = -1;  // when its last datagram went
  };

  void OnConnected(PeerId peer);
  void OnDisconnected(PeerId peer, bool timedOut);
  // The host's side of a machine gone: in the lobby its worm is free again, in play the computer
  // steers it from the next step it has sent no keys for. `notice` (when not empty) says why.
  void Departed(PeerId peer, const std::string& notice);
  // Counts a message from a peer; false when the peer sent more than a second's share.
  bool WithinRate(int64_t& windowStart, int& count);
  void OnReceived(PeerId peer, const std::vector<uint8_t>& data);
  void HostReceives(PeerId peer, Peer& p, const Message& m);
  void ClientReceives(const Message& m);
  // The host drops a peer that broke the rules or was silent; in play its worm goes to the
  // computer. `notice` is for this machine's player, `tell` (when not empty) for the peer's.
  void DropPeer(PeerId peer, const std::string& notice, const std::string& tell = "");
  // A worm's machine is let go in play: every other machine hears from which step the computer
  // steers it.
  void HandOver(int slot);
  void HandOverSilent();
  void End(const std::string& message);
  void SendTo(PeerId peer, const Message& m) { transport_.Send(peer, Encode(m)); }
  void SendLobby();
  // Whether step `frame` needs worm `slot`'s inputs.
  bool Needs(int slot, uint32_t frame) const;
  // Stores an input; false when it is out of order or too far ahead.
  bool StoreInput(int slot, uint32_t frame, std::vector<Dir> dirs);
  // This machine's keys for `frame`; `send`: the datagram goes now.
  void SendLocalInput(uint32_t frame, bool send = true);
  // Host: moves on each machine's run of steps whose other inputs are all in, and sends the
  // machines whose run grew their datagram.
  void RelayReady();
  // Host: the datagram to one machine (the other worms' inputs it has not acknowledged).
  void SendSteps(PeerId id, Peer& p, bool again = false);
  // A client: the datagram to the host (our inputs and hashes it has not acknowledged).
  void SendStepsToHost(bool again = false);
  // Sends again what has not been acknowledged, when nothing went for a while.
  void Resend();
  void HostReceivesSteps(PeerId id, Peer& p, const Message& m,
                         const std::function<void(const char*)>& bad);
  bool ClientReceivesSteps(const Message& m);
  // A client: it has every other worm's inputs of each step before this one.
  uint32_t ClientAck() const;
  // Host: forgets the inputs every machine has and every step has used.
  void PruneInputs();
  void CompareHash(uint32_t frame, int slot, uint64_t theirs);
  // The host: the client of worm `slot` differs after `frame`; it is let go, the others play on.
  void LetGoOutOfStep(int slot, uint32_t frame);
  // A client: the host said this machine differs after `frame`.
  void Desync(uint32_t frame);
  std::string OwnState(uint32_t frame) const;
  void AddToReport(const std::string& text);
  void WriteLog();

  NetTransport& transport_;
  Clock clock_;
  Role role_ = Role::None;
  Phase phase_ = Phase::Idle;
  SlotTable slots_;
  int localSlot_ = 0;
  int wormCount_ = 0;
  StartInfo start_;
  std::map<std::string, std::string> levelTexts_;  // host: the sequence's levels
  GameSettings settings_;                          // host: the match as set up
  std::map<PeerId, Peer> peers_;                   // host: every connected machine
  PeerId host_ = 0;                                // client: the host
  std::string playerName_;                         // client: our name
  int64_t hostWindowStart_ = 0;                    // client: the host's messages this second
  int hostMessages_ = 0;
  int64_t lastPing_ = 0;
  int64_t heldSince_ = -1;  // the next step has waited for inputs since then

  uint32_t next_ = 0;  // the step to run next
  std::map<uint32_t, std::array<std::optional<std::vector<Dir>>, 5>> inputs_;
  uint32_t keptFrom_ = 0;                 // host: the inputs of steps before this are forgotten
  std::array<uint32_t, 5> nextInput_{};   // the next step whose input each worm must send
  std::array<uint32_t, 5> leaveFrame_{};  // from this step the computer steers (0: never)
  std::vector<Dir> localDirs_;
  int resendMs_ = 75;
  // A client: our inputs the host has not acknowledged, from step unackedFrom_ on.
  std::deque<std::vector<Dir>> unacked_;
  uint32_t unackedFrom_ = 0;
  uint32_t sentUpTo_ = 0;  // one past the latest step of ours a datagram has carried
  int64_t lastSentHost_ = -1;
  // A client: hashes the host has not acknowledged. One is, once the host has our inputs up to
  // `confirmedBy`: the first datagram that carried the input before that carried the hash too,
  // and so did every datagram after it.
  struct PendingHash {
    uint32_t frame = 0;
    uint64_t hash = 0;
    uint32_t confirmedBy = 0;  // 0: no datagram with a new input has carried it yet
    int carried = 0;           // by how many datagrams
  };
  std::deque<PendingHash> pendingHashes_;

  std::map<uint32_t, uint64_t> ownHashes_;                                  // host
  std::map<uint32_t, std::array<std::optional<uint64_t>, 5>> theirHashes_;  // host
  std::deque<std::pair<uint32_t, std::string>> dumps_;  // the last few states hashed
  std::string logPath_, logText_;
  uint32_t desyncFrame_ = 0;  // a client: the step the host found it out of step after

  std::string endMessage_;
  std::vector<std::string> notices_;
};

}  // namespace gv::net
