// Network matches of two to four machines in one process, over the in-memory transport and once
// over ENet on loopback: every machine's state hash is the same after every step, through random
// play in every style and arena, when a machine leaves in the middle, and the handshake, the
// lobby and the decoder refuse what they must.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "game/net/LevelTexts.h"
#include "game/net/StateHash.h"
#include "game/shell/HeadlessNetMachine.h"
#include "platform/LoopbackTransport.h"
#include "platform/TextFile.h"
#include "platform/enet/EnetTransport.h"

namespace gv::net {
namespace {

int64_t g_now = 0;  // the machines' clock, moved on by the test

struct Machine : HeadlessNetMachine {
  explicit Machine(NetTransport& transport) : HeadlessNetMachine(transport, [] { return g_now; }) {}
  bool begun = false, gone = false;
  std::vector<uint64_t> hashes;  // after each step
  int handedOverAt = -1;         // the step after which the departed worm was the computer's
};

GameSettings MatchSettings(int worms, const std::string& arena, const std::string& mode,
                           const std::string& skill) {
  GameSettings s;
  s.skill = skill;
  s.arenaSize = arena;
  s.mode = mode;
  s.wormCount = worms;
  s.lives = 3;
  s.rounds = 1;
  s.levelSequence = "original";
  const bool large = arena == "large";
  s.levelCount = large ? 4 : 9;
  s.levels.Resize(s.levelCount + 1);
  for (int i = 1; i <= s.levelCount; ++i) s.levels[i] = (large ? "dm" : "lev") + std::to_string(i);
  s.wormNames = {"", "Hosta", "Orla", "Blu", "Rudi"};
  return s;
}

const std::string kShipped = std::string(GV_SOURCE_DIR) + "/data/";

// Host plus clients, over `transports` ([0] the host's), connected and in the lobby.
std::vector<std::unique_ptr<Machine>> Connect(std::vector<NetTransport*> transports,
                                              const GameSettings& settings, int port,
                                              const std::string& hostName = "host") {
  std::vector<std::unique_ptr<Machine>> m;
  for (NetTransport* t : transports) m.push_back(std::make_unique<Machine>(*t));
  std::map<std::string, std::string> texts;
  std::string error;
  EXPECT_TRUE(CollectLevelTexts(settings, kShipped, texts, error)) << error;
  EXPECT_TRUE(m[0]->session.Host(port, settings, texts, error)) << error;
  for (size_t i = 1; i < m.size(); ++i)
    EXPECT_TRUE(m[i]->session.Join(hostName + ":" + std::to_string(port), kDefaultNetPort,
                                   settings.wormNames[i + 1], error))
        << error;
  for (int round = 0; round < 20000 && !m[0]->session.CanStart(); ++round) {
    for (auto& x : m) x->session.Pump();
    ++g_now;
  }
  return m;
}

// Plays until every machine still there has run `steps` steps. Humans press a key now and then
// (from the test's own generator); the machine `leaver` is cut off at the host's step `leaveAt`.
void Play(std::vector<std::unique_ptr<Machine>>& m, uint32_t steps, uint32_t seed,
          LoopbackTransport* leaverTransport = nullptr, int leaver = 0, uint32_t leaveAt = 0) {
  std::mt19937 keys(seed);
  ASSERT_TRUE(m[0]->session.StartMatch(seed));
  int idle = 0;
  for (;;) {
    bool progress = false, done = true;
    for (size_t i = 0; i < m.size(); ++i) {
      Machine& x = *m[i];
      if (x.gone) continue;
      x.session.Pump();
      if (!x.begun && x.session.phase() == NetSession::Phase::Playing) {
        x.match.Begin();
        x.begun = true;
      }
      if (x.begun && x.hashes.size() < steps && x.match.RunFrame()) {
        progress = true;
        x.hashes.push_back(x.match.LastHash());
        if (leaver && x.handedOverAt < 0 && x.game().worms[leaver + 1].computerSteered)
          x.handedOverAt = static_cast<int>(x.hashes.size());
        if (keys() % 5 == 0) x.session.QueueLocalDir(static_cast<Dir>(1 + keys() % 4));
      }
      if (x.hashes.size() < steps) done = false;
      ASSERT_NE(x.session.phase(), NetSession::Phase::Ended) << x.session.EndMessage();
    }
    if (leaver && !m[leaver]->gone && m[0]->hashes.size() == leaveAt) {
      leaverTransport->CutOffAll();
      m[leaver]->gone = true;
    }
    ++g_now;
    if (done) break;
    idle = progress ? 0 : idle + 1;
    ASSERT_LT(idle, 20000) << "the match stalled at the host's step " << m[0]->hashes.size()
                           << " waiting for " << m[0]->session.WaitingFor();
  }
}

bool Turn(std::vector<std::unique_ptr<Machine>>& m, std::mt19937& keys, size_t frozen = 99);

// Plays until the host has run `steps` steps; once, after its step 30, the first client's state
// changes (a fault on that machine only).
void PlayWithAFaultAfterStep30(std::vector<std::unique_ptr<Machine>>& m, size_t steps) {
  std::mt19937 keys(3);
  bool faulted = false;
  for (int i = 0; i < 40000 && m[0]->hashes.size() < steps; ++i) {
    if (m[1]->hashes.size() == 30 && !faulted) {
      m[1]->game().worms[2].score += 1;
      faulted = true;
    }
    Turn(m, keys);
    ++g_now;
  }
}

void ExpectSameHashes(const std::vector<std::unique_ptr<Machine>>& m) {
  for (size_t i = 1; i < m.size(); ++i) {
    const auto& a = m[0]->hashes;
    const auto& b = m[i]->hashes;
    const size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k)
      ASSERT_EQ(a[k], b[k]) << "machine " << i << " differs after step " << k;
  }
}

struct MatchCase {
  int machines, worms;
  const char* arena;
  const char* mode;
  const char* skill;
};

class NetMatchKinds : public ::testing::TestWithParam<MatchCase> {};

TEST_P(NetMatchKinds, EveryMachineHasTheSameStateAfterEveryStep) {
  const MatchCase c = GetParam();
  LoopbackNetwork net;
  std::vector<std::unique_ptr<LoopbackTransport>> t;
  std::vector<NetTransport*> raw;
  for (int i = 0; i < c.machines; ++i) {
    t.push_back(std::make_unique<LoopbackTransport>(net, i == 0 ? "host" : "peer"));
    raw.push_back(t.back().get());
  }
  GameSettings s = MatchSettings(c.worms, c.arena, c.mode, c.skill);
  for (int k = c.machines + 1; k <= c.worms; ++k) s.computer[k] = 1;
  auto m = Connect(raw, s, kDefaultNetPort);
  ASSERT_TRUE(m[0]->session.CanStart());
  Play(m, 10000, 7u + static_cast<uint32_t>(c.worms));
  ExpectSameHashes(m);
  for (auto& x : m) EXPECT_EQ(x->hashes.size(), 10000u);
  // The match really was played: somebody scored or died.
  int changes = 0;
  for (int w = 1; w <= c.worms; ++w)
    changes += m[0]->game().worms[w].score != 0 || m[0]->game().match.round > 1;
  EXPECT_GT(changes, 0);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, NetMatchKinds,
                         ::testing::Values(MatchCase{2, 2, "normal", "deathmatch", "normal"},
                                           MatchCase{2, 2, "normal", "vrakka", "easy"},
                                           MatchCase{2, 2, "large", "deathmatch", "hard"},
                                           MatchCase{2, 3, "large", "vrakka", "normal"},
                                           MatchCase{4, 4, "large", "deathmatch", "normal"},
                                           MatchCase{4, 4, "large", "vrakka", "hard"}),
                         [](const ::testing::TestParamInfo<MatchCase>& info) {
                           const MatchCase& c = info.param;
                           return std::to_string(c.machines) + "machines" +
                                  std::to_string(c.worms) + "worms_" + c.arena + "_" + c.mode +
                                  "_" + c.skill;
                         });

TEST(NetMatchLeave, DepartedWormGoesToTheComputerAtTheSameStepEverywhere) {
  LoopbackNetwork net;
  LoopbackTransport host(net, "host"), a(net, "a"), b(net, "b"), c(net, "c");
  auto m = Connect({&host, &a, &b, &c}, MatchSettings(4, "large", "deathmatch", "normal"),
                   kDefaultNetPort);
  Play(m, 10000, 99, &b, 2, 5000);
  ExpectSameHashes(m);
  EXPECT_GE(m[0]->handedOverAt, 5000);
  for (int i : {1, 3}) {
    EXPECT_EQ(m[i]->handedOverAt, m[0]->handedOverAt) << "machine " << i;
    EXPECT_EQ(m[i]->hashes.size(), 10000u);
  }
  const auto notices = m[1]->session.TakeNotices();
  ASSERT_FALSE(notices.empty());
  EXPECT_NE(notices.back().find("Blu has left the game"), std::string::npos);
}

TEST(NetMatchLeave, ClientsHearWhetherTheHostLeftOrWentSilent) {
  LoopbackNetwork net;
  LoopbackTransport host(net, "host"), a(net, "a");
  auto m =
      Connect({&host, &a}, MatchSettings(2, "normal", "deathmatch", "normal"), kDefaultNetPort);
  ASSERT_TRUE(m[0]->session.StartMatch(1));
  m[0]->session.Leave();
  m[1]->session.Pump();
  EXPECT_EQ(m[1]->session.phase(), NetSession::Phase::Ended);
  EXPECT_EQ(m[1]->session.EndMessage(), "The host has left the game");
  // Gone without a word (a time-out): the host has not left, the connection has.
  LoopbackNetwork net2;
  LoopbackTransport host2(net2, "host"), b(net2, "b");
  auto n =
      Connect({&host2, &b}, MatchSettings(2, "normal", "deathmatch", "normal"), kDefaultNetPort);
  host2.CutOffAll();
  n[1]->session.Pump();
  EXPECT_EQ(n[1]->session.EndMessage(),
            "Nothing has been heard from the host for 5 seconds: the connection is lost.");
}

// Runs one loop of the machines: each pumps, and those not in `frozen` run their step if they
// can. Returns whether any step ran.
bool Turn(std::vector<std::unique_ptr<Machine>>& m, std::mt19937& keys, size_t frozen) {
  bool ran = false;
  for (size_t i = 0; i < m.size(); ++i) {
    Machine& x = *m[i];
    x.session.Pump();
    if (!x.begun && x.session.phase() == NetSession::Phase::Playing) {
      x.match.Begin();
      x.begun = true;
    }
    if (i == frozen || !x.begun || x.session.phase() != NetSession::Phase::Playing) continue;
    if (x.match.RunFrame()) {
      ran = true;
      x.hashes.push_back(x.match.LastHash());
      if (keys() % 5 == 0) x.session.QueueLocalDir(static_cast<Dir>(1 + keys() % 4));
    }
  }
  return ran;
}

// A machine that stays connected but sends no keys: once "Waiting for NAME..." has stood 5 s
// (it shows after 1 s), the host hands its worm to the computer at one step everywhere and tells
// that machine why; the others play on in step.
TEST(NetMatchSilent, SilentMachineIsHandedToTheComputerAfterTheWaitingNoticeStoodFiveSeconds) {
  LoopbackNetwork net;
  LoopbackTransport host(net, "host"), a(net, "a"), b(net, "b");
  auto m =
      Connect({&host, &a, &b}, MatchSettings(3, "large", "deathmatch", "normal"), kDefaultNetPort);
  ASSERT_TRUE(m[0]->session.StartMatch(11));
  std::mt19937 keys(11);
  while (m[0]->hashes.size() < 300) {
    Turn(m, keys);
    g_now += 5;
  }
  // Machine 2 (the blue worm) stops sending: it neither runs steps nor sends keys.
  int64_t heldFrom = -1, handedAt = -1;
  for (int i = 0; i < 4000 && handedAt < 0; ++i) {
    const size_t before = m[0]->hashes.size();
    Turn(m, keys, 2);
    if (m[0]->hashes.size() == before && heldFrom < 0) heldFrom = g_now;
    if (m[0]->game().worms[3].computerSteered) handedAt = g_now;
    g_now += 5;
  }
  ASSERT_GE(heldFrom, 0);
  ASSERT_GE(handedAt, 0) << "the silent machine held the match";
  EXPECT_GE(handedAt - heldFrom, kWaitingShownAfterMs + kSilentPeerMs);
  EXPECT_LE(handedAt - heldFrom, kWaitingShownAfterMs + kSilentPeerMs + 50);
  EXPECT_EQ(m[2]->session.phase(), NetSession::Phase::Ended);
  EXPECT_NE(m[2]->session.EndMessage().find("waited 5 seconds for this machine's keys"),
            std::string::npos)
      << m[2]->session.EndMessage();
  const auto notices = m[0]->session.TakeNotices();
  ASSERT_FALSE(notices.empty());
  EXPECT_NE(notices.back().find("Nothing came from Blu for 5 seconds"), std::string::npos)
      << notices.back();
  for (int i = 0; i < 3000; ++i) {
    Turn(m, keys, 2);
    g_now += 5;
  }
  ASSERT_EQ(m[1]->session.phase(), NetSession::Phase::Playing) << m[1]->session.EndMessage();
  EXPECT_GT(m[1]->hashes.size(), 2000u);
  EXPECT_TRUE(m[1]->game().worms[3].computerSteered);
  m.pop_back();  // the silent machine's own steps stopped long ago
  ExpectSameHashes(m);
}

// A step waits for the machine whose keys are missing, and says whose; a machine may run at most
// the input delay ahead of the one it waits for.
TEST(NetMatchLeave, StepWaitsForTheMissingMachineAndNamesIt) {
  LoopbackNetwork net;
  LoopbackTransport host(net, "host"), a(net, "a");
  auto m =
      Connect({&host, &a}, MatchSettings(2, "normal", "deathmatch", "normal"), kDefaultNetPort);
  ASSERT_TRUE(m[0]->session.StartMatch(1));
  m[0]->match.Begin();
  m[1]->session.Pump();
  // Until Begin the game holds whatever this machine played before (a box opened in between runs
  // a nested loop, and with it the pump): no step may run on that, though its inputs are in.
  ASSERT_TRUE(m[1]->session.FrameReady());
  EXPECT_FALSE(m[1]->match.RunFrame());
  m[1]->match.Begin();
  m[0]->session.Pump();
  int ran = 0;
  while (m[0]->match.RunFrame()) ++ran;  // the client has sent the first D steps' keys only
  EXPECT_EQ(ran, m[0]->session.InputDelay());
  EXPECT_EQ(m[0]->session.WaitingFor(), "Orla");
  ASSERT_TRUE(m[1]->match.RunFrame());  // sends its keys for the step D ahead
  m[0]->session.Pump();
  EXPECT_EQ(m[0]->session.WaitingFor(), "");
  EXPECT_TRUE(m[0]->match.RunFrame());
  EXPECT_FALSE(m[0]->match.RunFrame());
  EXPECT_EQ(m[0]->session.WaitingFor(), "Orla");
}

// A client takes from the host's datagrams only keys of worms other machines play, step after
// step, and no hashes; anything else ends its match as a message it did not expect. A step it
// has already is no fault: datagrams come twice.
TEST(NetMatchRelay, ClientRefusesStepInputsItCannotUse) {
  struct Case {
    const char* what;
    int worms;  // carried
    int skip;   // steps after the next one it expects
    bool hash;  // the datagram carries a hash
    bool refused;
  } cases[] = {{"its own worm", 0b0010, 0, false, true},
               {"the computer's worm", 0b0101, 0, false, true},
               {"a step beyond the next", 0b0001, 1, false, true},
               {"a hash", 0b0001, 0, true, true},
               {"a step it has already", 0b0001, -1, false, false},
               {"the next step", 0b0001, 0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackNetwork net;
    LoopbackTransport host(net, "host"), a(net, "a");
    GameSettings s = MatchSettings(3, "large", "deathmatch", "normal");
    s.computer[3] = 1;
    auto m = Connect({&host, &a}, s, kDefaultNetPort);
    ASSERT_TRUE(m[0]->session.StartMatch(4));
    m[1]->session.Pump();
    ASSERT_EQ(m[1]->session.phase(), NetSession::Phase::Playing);
    Message bad;
    bad.type = MsgType::Steps;
    bad.worms = c.worms;
    // The host has sent its keys for the first D steps already.
    bad.frame = static_cast<uint32_t>(m[0]->session.InputDelay() + c.skip);
    bad.steps.resize(1);
    bad.steps[0][1] = {Dir::Up};
    if (c.hash) bad.hashes = {{19, 1}};
    host.SendDatagram(1, Encode(bad));
    m[1]->session.Pump();
    EXPECT_EQ(m[1]->session.phase(),
              c.refused ? NetSession::Phase::Ended : NetSession::Phase::Playing);
    if (c.refused) {
      EXPECT_EQ(m[1]->session.EndMessage(), "The host sent a message the game did not expect.");
    }
  }
}

// A transport that notes the datagrams the host sends each peer and what each step's first
// datagram carried.
class DatagramRecorder final : public NetTransport {
 public:
  explicit DatagramRecorder(NetTransport& inner) : inner_(inner) {}
  bool Listen(int port, int maxPeers, std::string& error) override {
    return inner_.Listen(port, maxPeers, error);
  }
  bool Connect(const std::string& host, int port, std::string& error) override {
    return inner_.Connect(host, port, error);
  }
  void Send(PeerId peer, const std::vector<uint8_t>& data) override { inner_.Send(peer, data); }
  void SendDatagram(PeerId peer, const std::vector<uint8_t>& data) override {
    std::string error;
    auto m = Decode(data, error);
    ++datagrams[peer];
    largest = std::max(largest, data.size());
    for (size_t i = 0; m && i < m->steps.size(); ++i)
      firstCarried.emplace(std::make_pair(peer, m->frame + i), __builtin_popcount(m->worms));
    inner_.SendDatagram(peer, data);
  }
  NetEvent Poll(int timeoutMs) override { return inner_.Poll(timeoutMs); }
  void Flush() override { inner_.Flush(); }
  void Drop(PeerId peer) override { inner_.Drop(peer); }
  int RoundTripMs(PeerId peer) override { return inner_.RoundTripMs(peer); }
  uint64_t BytesSent() const override { return inner_.BytesSent(); }
  uint64_t BytesReceived() const override { return inner_.BytesReceived(); }

  std::map<PeerId, int> datagrams;
  size_t largest = 0;
  // (peer, step) -> the worms whose keys the first datagram carrying the step carried
  std::map<std::pair<PeerId, uint32_t>, int> firstCarried;

 private:
  NetTransport& inner_;
};

// The clients' keys reach the host one after another within a step; the host sends each machine
// one datagram a step, with the three other worms' keys of the step together, each machine sends
// the host one, and the match stays in step.
TEST(NetMatchRelay, OneDatagramAStepEachWayWithAStepsInputsTogether) {
  LoopbackNetwork net;
  LoopbackTransport hostLink(net, "host"), a(net, "a"), b(net, "b"), c(net, "c");
  DatagramRecorder host(hostLink);
  auto m = Connect({&host, &a, &b, &c}, MatchSettings(4, "large", "deathmatch", "normal"),
                   kDefaultNetPort);
  ASSERT_TRUE(m[0]->session.StartMatch(3));
  std::mt19937 keys(3);
  const size_t steps = 300;
  for (int round = 0; round < 20000 && m[1]->hashes.size() < steps; ++round) {
    // Each client steps in its own turn, and the host reads what came after each of them.
    for (size_t i : {1, 2, 3, 0}) {
      Machine& x = *m[i];
      x.session.Pump();
      if (!x.begun && x.session.phase() == NetSession::Phase::Playing) {
        x.match.Begin();
        x.begun = true;
      }
      if (x.begun && x.hashes.size() < steps && x.match.RunFrame()) {
        x.hashes.push_back(x.match.LastHash());
        if (keys() % 3 == 0) x.session.QueueLocalDir(static_cast<Dir>(1 + keys() % 4));
      }
      if (i != 0) m[0]->session.Pump();
      ASSERT_NE(x.session.phase(), NetSession::Phase::Ended) << x.session.EndMessage();
    }
    ++g_now;
  }
  ASSERT_EQ(m[1]->hashes.size(), steps);
  ExpectSameHashes(m);
  ASSERT_EQ(host.datagrams.size(), 3u);
  const int delay = m[0]->session.InputDelay();
  for (const auto& [peer, sent] : host.datagrams) {
    EXPECT_GE(sent, static_cast<int>(steps)) << "peer " << peer;
    EXPECT_LE(sent, static_cast<int>(steps) + delay + 2) << "peer " << peer;
  }
  for (LoopbackTransport* client : {&a, &b, &c})
    EXPECT_LE(client->DatagramsSent(), steps + static_cast<size_t>(delay) + 2);
  EXPECT_GE(host.firstCarried.size(), 3 * steps);
  for (const auto& [where, worms] : host.firstCarried)
    EXPECT_EQ(worms, 3) << "step " << where.second << ", peer " << where.first;
  EXPECT_LT(host.largest, 24u) << "a datagram of a step or two is a dozen bytes";
}

// Once the steps stop (the match is over, a box is open on every machine) the datagrams stop too,
// after an answer or two to what went again: nobody sends again and again for an acknowledgement
// that the other side has no reason to send.
TEST(NetMatchRelay, DatagramsStopWhenTheStepsDo) {
  // The client stops right after a checked step (its hash waits for a datagram with new keys
  // that never comes), or between two; the host runs as far as the client's keys let it, and
  // the client has not acknowledged the last of the host's.
  const struct {
    size_t stopAt;
    int lost;
  } cases[] = {{100, 0}, {105, 0}, {105, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "stop at " << c.stopAt << ", " << c.lost << " % lost");
    LoopbackNetwork net;
    LoopbackTransport host(net, "host"), a(net, "a");
    host.DatagramFaults(5, c.lost, 0, 0);
    a.DatagramFaults(6, c.lost, 0, 0);
    auto m =
        Connect({&host, &a}, MatchSettings(2, "normal", "deathmatch", "normal"), kDefaultNetPort);
    ASSERT_TRUE(m[0]->session.StartMatch(2));
    std::mt19937 keys(2);
    while (m[1]->hashes.size() < c.stopAt) {
      Turn(m, keys);
      g_now += 5;
    }
    for (int i = 0; i < 100; ++i, g_now += 5) {
      for (auto& x : m) x->session.Pump();
      if (m[0]->session.FrameReady() && m[0]->match.RunFrame())
        m[0]->hashes.push_back(m[0]->match.LastHash());
    }
    // From here on the machines only keep their connections, as inside a box.
    auto idle = [&](int ms) {
      for (int t = 0; t < ms; t += 5, g_now += 5)
        for (auto& x : m) x->session.Pump();
    };
    idle(2000);  // for the last of it
    const uint64_t before = host.DatagramsSent() + a.DatagramsSent();
    idle(10000);
    EXPECT_EQ(host.DatagramsSent() + a.DatagramsSent(), before);
    for (auto& x : m) EXPECT_EQ(x->session.phase(), NetSession::Phase::Playing);
  }
}

// Datagrams lost, doubled and out of order on every machine's way out: the match stays in step,
// a machine that leaves goes to the computer at one step everywhere, and the host still finds the
// machine that went out of step, at the step it did.
TEST(NetMatchLoss, LostDoubledAndLateDatagramsKeepTheMatchInStep) {
  LoopbackNetwork net;
  LoopbackTransport host(net, "host"), a(net, "a"), b(net, "b"), c(net, "c");
  uint32_t seed = 1;
  for (LoopbackTransport* t : {&host, &a, &b, &c}) t->DatagramFaults(seed++, 10, 5, 5);
  auto m = Connect({&host, &a, &b, &c}, MatchSettings(4, "large", "deathmatch", "hard"),
                   kDefaultNetPort);
  Play(m, 3000, 17, &b, 2, 1500);
  ExpectSameHashes(m);
  EXPECT_GE(m[0]->handedOverAt, 1500);
  for (int i : {1, 3}) {
    EXPECT_EQ(m[i]->handedOverAt, m[0]->handedOverAt) << "machine " << i;
    EXPECT_EQ(m[i]->hashes.size(), 3000u);
  }
  // A resend comes once a step and a half went by without a datagram: a tenth lost costs time,
  // not steps.
  EXPECT_LT(a.DatagramsSent(), 3000u * 3 / 2);

  // A third of the datagrams lost: whatever the draw, the hash of step 39 reaches the host.
  for (uint32_t draw = 1; draw <= 6; ++draw) {
    SCOPED_TRACE(draw);
    LoopbackNetwork net2;
    LoopbackTransport host2(net2, "host"), d(net2, "d");
    host2.DatagramFaults(draw, 30, 5, 5);
    d.DatagramFaults(draw + 100, 30, 5, 5);
    auto n =
        Connect({&host2, &d}, MatchSettings(2, "normal", "deathmatch", "normal"), kDefaultNetPort);
    ASSERT_TRUE(n[0]->session.StartMatch(3));
    PlayWithAFaultAfterStep30(n, 200);
    ASSERT_EQ(n[1]->session.phase(), NetSession::Phase::Ended);
    EXPECT_NE(n[1]->session.EndMessage().find("out of step after step 39"), std::string::npos)
        << n[1]->session.EndMessage();
  }
}

TEST(NetMatchEnet, TwoMachinesOverEnetOnLoopbackStayInStep) {
  EnetTransport host, client;
  const int port = 20000 + static_cast<int>(getpid() % 20000);
  auto m =
      Connect({&host, &client}, MatchSettings(2, "large", "vrakka", "normal"), port, "127.0.0.1");
  ASSERT_TRUE(m[0]->session.CanStart()) << "the client never joined over ENet";
  Play(m, 10000, 5);
  ExpectSameHashes(m);
  EXPECT_EQ(m[1]->hashes.size(), 10000u);
}

// A machine that stops answering (here: its transport is no longer polled) is let go by the
// other side 5 to 6 seconds after it was last heard from, on a host and on a client alike.
TEST(NetMatchEnet, SilentMachineIsLetGoWithinFiveToSixSeconds) {
  using Clock = std::chrono::steady_clock;
  const int port = 20000 + static_cast<int>((getpid() + 7919) % 20000);
  struct Pair {
    EnetTransport host, client;
    PeerId hostSide = 0, clientSide = 0;
  } pairs[2];
  std::string error;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(pairs[i].host.Listen(port + i, 1, error)) << error;
    ASSERT_TRUE(pairs[i].client.Connect("127.0.0.1", port + i, error)) << error;
  }
  for (auto until = Clock::now() + std::chrono::seconds(5);
       Clock::now() < until &&
       !(pairs[0].hostSide && pairs[0].clientSide && pairs[1].hostSide && pairs[1].clientSide);) {
    for (Pair& p : pairs) {
      NetEvent e = p.host.Poll(1);
      if (e.kind == NetEvent::Kind::Connected) p.hostSide = e.peer;
      e = p.client.Poll(1);
      if (e.kind == NetEvent::Kind::Connected) p.clientSide = e.peer;
    }
  }
  ASSERT_TRUE(pairs[0].hostSide && pairs[1].clientSide) << "no connection on loopback";
  // Pair 0: the client falls silent; pair 1: the host does. Each live side sends now and then.
  const auto silentFrom = Clock::now();
  double hostSaw = -1, clientSaw = -1;
  bool timedOutFlags[2] = {false, false};
  while (Clock::now() - silentFrom < std::chrono::seconds(12) && (hostSaw < 0 || clientSaw < 0)) {
    const double since =
        std::chrono::duration<double, std::milli>(Clock::now() - silentFrom).count();
    pairs[0].host.Send(pairs[0].hostSide, {9, 1, 0, 0, 0});
    pairs[1].client.Send(pairs[1].clientSide, {9, 1, 0, 0, 0});
    for (NetEvent e; (e = pairs[0].host.Poll(0)).kind != NetEvent::Kind::None;)
      if (e.kind == NetEvent::Kind::Disconnected && hostSaw < 0) {
        hostSaw = since;
        timedOutFlags[0] = e.timedOut;
      }
    for (NetEvent e; (e = pairs[1].client.Poll(0)).kind != NetEvent::Kind::None;)
      if (e.kind == NetEvent::Kind::Disconnected && clientSaw < 0) {
        clientSaw = since;
        timedOutFlags[1] = e.timedOut;
      }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The silent side was last heard just before it fell silent: at most a ping's half second.
  EXPECT_GE(hostSaw, kNetTimeoutMs - 600) << "the host let the client go too soon";
  EXPECT_LE(hostSaw, kNetTimeoutMs + 1000) << "the host let the silent client go late";
  EXPECT_GE(clientSaw, kNetTimeoutMs - 600);
  EXPECT_LE(clientSaw, kNetTimeoutMs + 1000) << "the client let the silent host go late";
  EXPECT_TRUE(timedOutFlags[0] && timedOutFlags[1]);
}

// A host takes no message larger than the game's largest from a client, as a client takes none
// from the host: ENet refuses it before it is gathered in memory.
// Datagrams go beside ENet's packets on its socket, both ways; one that comes from anywhere but a
// connected peer, whatever connection number it guesses, goes unread, and the connection stays.
TEST(NetMatchEnet, DatagramsComeFromConnectedPeersOnly) {
  using Clock = std::chrono::steady_clock;
  const int port = 20000 + static_cast<int>((getpid() + 4441) % 20000);
  EnetTransport host, client;
  std::string error;
  ASSERT_TRUE(host.Listen(port, 1, error)) << error;
  ASSERT_TRUE(client.Connect("127.0.0.1", port, error)) << error;
  PeerId hostSide = 0, clientSide = 0;
  for (auto until = Clock::now() + std::chrono::seconds(5);
       Clock::now() < until && !(hostSide && clientSide);) {
    NetEvent e = host.Poll(1);
    if (e.kind == NetEvent::Kind::Connected) hostSide = e.peer;
    e = client.Poll(1);
    if (e.kind == NetEvent::Kind::Connected) clientSide = e.peer;
  }
  ASSERT_TRUE(hostSide && clientSide) << "no connection on loopback";
  // A stranger tries every connection number with the datagrams' mark.
  ENetSocket stranger = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  ASSERT_NE(stranger, ENET_SOCKET_NULL);
  ENetAddress to{};
  enet_address_set_host(&to, "127.0.0.1");
  to.port = static_cast<enet_uint16>(port);
  for (unsigned token = 0; token <= 0xffff; token += 0x101) {
    uint8_t bytes[] = {0xff, static_cast<uint8_t>(token & 0xff), static_cast<uint8_t>(token >> 8),
                       's'};
    ENetBuffer buffer;
    buffer.data = bytes;
    buffer.dataLength = sizeof bytes;
    enet_socket_send(stranger, &to, &buffer, 1);
  }
  client.SendDatagram(clientSide, {'c'});
  host.SendDatagram(hostSide, {'h'});
  std::string hostGot, clientGot;
  bool gone = false;
  for (auto until = Clock::now() + std::chrono::milliseconds(500); Clock::now() < until;) {
    for (NetEvent e; (e = host.Poll(1)).kind != NetEvent::Kind::None;) {
      if (e.kind == NetEvent::Kind::Received) hostGot.append(e.data.begin(), e.data.end());
      gone = gone || e.kind == NetEvent::Kind::Disconnected;
    }
    for (NetEvent e; (e = client.Poll(0)).kind != NetEvent::Kind::None;)
      if (e.kind == NetEvent::Kind::Received) clientGot.append(e.data.begin(), e.data.end());
  }
  enet_socket_destroy(stranger);
  EXPECT_EQ(hostGot, "c");
  EXPECT_EQ(clientGot, "h");
  EXPECT_FALSE(gone);
  // And the reliable messages go on beside them.
  client.Send(clientSide, {'m'});
  client.Flush();
  hostGot.clear();
  for (auto until = Clock::now() + std::chrono::seconds(2);
       Clock::now() < until && hostGot.empty();)
    for (NetEvent e; (e = host.Poll(1)).kind != NetEvent::Kind::None;)
      if (e.kind == NetEvent::Kind::Received) hostGot.append(e.data.begin(), e.data.end());
  EXPECT_EQ(hostGot, "m");
}

TEST(NetMatchEnet, HostRefusesAMessageLargerThanTheLargestTheGameSends) {
  using Clock = std::chrono::steady_clock;
  const int port = 20000 + static_cast<int>((getpid() + 3571) % 20000);
  EnetTransport host;  // also sets ENet up for the raw client below
  std::string error;
  ASSERT_TRUE(host.Listen(port, 1, error)) << error;
  // A client with ENet's own limits, not the game's: it sends what the game never would.
  ENetHost* raw = enet_host_create(nullptr, 1, 1, 0, 0);
  ASSERT_NE(raw, nullptr);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = static_cast<enet_uint16>(port);
  ENetPeer* peer = enet_host_connect(raw, &address, 1, 0);
  ENetEvent event;
  bool connected = false;
  for (auto until = Clock::now() + std::chrono::seconds(5); Clock::now() < until && !connected;) {
    host.Poll(1);
    connected = enet_host_service(raw, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
  }
  ASSERT_TRUE(connected) << "no connection on loopback";
  const std::vector<uint8_t> big(kMaxNetMessageBytes + 1024, 7);
  enet_peer_send(peer, 0, enet_packet_create(big.data(), big.size(), ENET_PACKET_FLAG_RELIABLE));
  size_t largest = 0;
  for (auto until = Clock::now() + std::chrono::seconds(4); Clock::now() < until;) {
    for (NetEvent e; (e = host.Poll(0)).kind != NetEvent::Kind::None;)
      if (e.kind == NetEvent::Kind::Received) largest = std::max(largest, e.data.size());
    while (enet_host_service(raw, &event, 0) > 0)
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  enet_peer_reset(peer);
  enet_host_destroy(raw);
  EXPECT_LE(largest, kMaxNetMessageBytes) << "the host gathered a message larger than the game's";
}

// The host is the referee: a client whose state differs is let go, told with the step, and its
// worm goes to the computer everywhere; the report holds both states; the others play on.
TEST(NetMatchDesync, ClientOutOfStepIsLetGoAndTheOthersPlayOn) {
  LoopbackNetwork net;
  LoopbackTransport host(net, "host"), a(net, "a"), b(net, "b");
  auto m =
      Connect({&host, &a, &b}, MatchSettings(3, "large", "deathmatch", "normal"), kDefaultNetPort);
  // The report replaces whatever stands at its name: a link there is never written through.
  const std::string log = (std::filesystem::current_path() / "desync.log").string();
  const std::string decoy = (std::filesystem::current_path() / "decoy.txt").string();
  std::filesystem::remove(log);
  ASSERT_TRUE(WriteTextFile(decoy, "keep"));
  std::filesystem::create_symlink(decoy, log);
  m[0]->session.SetLogPath(log);
  ASSERT_TRUE(m[0]->session.StartMatch(3));
  PlayWithAFaultAfterStep30(m, 1000);
  ASSERT_EQ(m[1]->session.phase(), NetSession::Phase::Ended);
  EXPECT_NE(m[1]->session.EndMessage().find("out of step after step 39"), std::string::npos)
      << m[1]->session.EndMessage();
  EXPECT_NE(m[1]->session.EndMessage().find("handed your worm to the computer"), std::string::npos);
  for (int i : {0, 2}) ASSERT_EQ(m[i]->session.phase(), NetSession::Phase::Playing) << i;
  EXPECT_EQ(m[0]->hashes.size(), 1000u);
  EXPECT_TRUE(m[0]->game().worms[2].computerSteered);
  EXPECT_TRUE(m[2]->game().worms[2].computerSteered);
  std::vector<std::unique_ptr<Machine>> stayed;
  stayed.push_back(std::move(m[0]));
  stayed.push_back(std::move(m[2]));
  ExpectSameHashes(stayed);
  const auto text = ReadTextFile(log);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("The host's state (worm 1) after step 39"), std::string::npos);
  EXPECT_NE(text->find("Orla's state (worm 2) after step 39"), std::string::npos);
  EXPECT_NE(text->find("worms.score[2][0] 1"), std::string::npos);
  EXPECT_FALSE(std::filesystem::is_symlink(log));
  EXPECT_TRUE(ReadTextFile(decoy).value_or("") == "keep") << "the report went through the link";
  std::filesystem::remove(log);
  std::filesystem::remove(decoy);
}

TEST(NetHandshake, RefusesOtherVersionsFullGamesAndRudePeers) {
  LoopbackNetwork net;
  LoopbackTransport host(net, "host"), a(net, "a"), b(net, "b"), rude(net, "r"), old(net, "o");
  auto m =
      Connect({&host, &a}, MatchSettings(2, "normal", "deathmatch", "normal"), kDefaultNetPort);
  EXPECT_EQ(m[0]->session.Slots()[2].name, "Orla");
  EXPECT_EQ(m[1]->session.LocalSlot(), 2);
  EXPECT_EQ(m[1]->session.Slots()[1].name, "Hosta");

  // A third machine finds no free worm.
  NetSession late(b, [] { return g_now; });
  std::string error;
  ASSERT_TRUE(late.Join("host", kDefaultNetPort, "Late", error));
  for (int i = 0; i < 3; ++i) {
    m[0]->session.Pump();
    late.Pump();
  }
  EXPECT_EQ(late.EndMessage(), "The game is full.");

  // Another version is named, with ours, at the handshake.
  LoopbackNetwork net2;
  LoopbackTransport host2(net2, "host"), other(net2, "o");
  auto n = Connect({&host2}, MatchSettings(2, "normal", "deathmatch", "normal"), kDefaultNetPort);
  other.Connect("host", kDefaultNetPort, error);
  Message hello;
  hello.type = MsgType::Hello;
  hello.text = "133-net0";
  hello.name = "Oldie";
  other.Send(1, Encode(hello));
  n[0]->session.Pump();
  NetEvent e;
  std::string refusal;
  while ((e = other.Poll(0)).kind != NetEvent::Kind::None) {
    if (e.kind != NetEvent::Kind::Received) continue;
    auto r = Decode(e.data, error);
    ASSERT_TRUE(r);
    refusal = r->text;
  }
  // Each side's "this game" is its own.
  EXPECT_EQ(refusal, std::string("The server runs version ") + kNetVersion +
                         " of the game; this game is version 133-net0.");
  const auto hostHeard = n[0]->session.TakeNotices();
  ASSERT_FALSE(hostHeard.empty());
  EXPECT_EQ(hostHeard.back(), std::string("Oldie was refused: that game is version 133-net0, this "
                                          "game version ") +
                                  kNetVersion + ".");

  // Anything before the handshake, or a malformed message, drops that machine with a notice.
  rude.Connect("host", kDefaultNetPort, error);
  m[0]->session.Pump();
  rude.Send(1, {0x05, 0x01});
  m[0]->session.Pump();
  bool dropped = false;
  while ((e = rude.Poll(0)).kind != NetEvent::Kind::None)
    dropped = dropped || e.kind == NetEvent::Kind::Disconnected;
  EXPECT_TRUE(dropped);
  const auto notices = m[0]->session.TakeNotices();
  ASSERT_FALSE(notices.empty());
  EXPECT_NE(notices.back().find("cannot read"), std::string::npos) << notices.back();
  EXPECT_EQ(m[0]->session.Slots()[2].name, "Orla");  // the honest client keeps its worm
}

// What a client that has joined may not do, in the lobby or in play: each drops it, the host's
// player hears the one reason (in the lobby too, where the worm waits for a player again), and
// the client is told why.
TEST(NetLimits, HostLetsGoAClientThatFloodsOrBreaksTheRules) {
  Message pong, hash, dump, input, other;
  pong.type = MsgType::Pong;
  hash.type = MsgType::Steps;
  hash.hashes = {{4, 1}};  // steps 19, 39, ... are checked
  dump.type = MsgType::StateDump;
  dump.text = "x";
  input.type = MsgType::Steps;
  input.worms = 0b0010;
  input.frame = 1000;
  input.steps.resize(1);
  other = input;
  other.worms = 0b0001;
  other.frame = 0;
  struct Case {
    const char* what;
    bool inPlay;
    Message message;
    int copies;
    const char* hostHears;
  } cases[] = {
      {"a pong for no ping", false, pong, 1, "an answer to no ping"},
      {"a flood of messages that are each harmless", false, dump, kMaxMessagesPerSecond + 1,
       "more messages than the game needs"},
      {"a hash for a step nobody checks", true, hash, 1, "a hash for a step that is not checked"},
      {"keys far ahead", true, input, 1, "an input out of order"},
      {"keys of the host's worm", true, other, 1, "an input for another worm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackNetwork net;
    LoopbackTransport host(net, "host"), a(net, "a");
    auto m =
        Connect({&host, &a}, MatchSettings(2, "normal", "deathmatch", "normal"), kDefaultNetPort);
    m[0]->session.TakeNotices();
    if (c.inPlay) {
      ASSERT_TRUE(m[0]->session.StartMatch(1));
      m[1]->session.Pump();
      ASSERT_EQ(m[1]->session.phase(), NetSession::Phase::Playing);
    }
    const std::vector<uint8_t> bytes = Encode(c.message);
    for (int i = 0; i < c.copies; ++i) a.Send(1, bytes);
    m[0]->session.Pump();
    m[1]->session.Pump();
    const auto notices = m[0]->session.TakeNotices();
    if (notices.size() != 1) {
      ADD_FAILURE() << notices.size() << " notices";
      continue;
    }
    EXPECT_NE(notices[0].find("Orla"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find(c.hostHears), std::string::npos) << notices[0];
    if (!c.inPlay) {
      EXPECT_EQ(m[0]->session.Slots()[2].kind, SlotKind::Open);
    }
    EXPECT_EQ(m[1]->session.phase(), NetSession::Phase::Ended);
    EXPECT_NE(m[1]->session.EndMessage().find("The host let this machine go"), std::string::npos)
        << m[1]->session.EndMessage();
  }
}

TEST(NetLobby, StartWaitsForEveryHumanWormAndLeftoversMayGoToTheComputer) {
  LoopbackNetwork net;
  LoopbackTransport host(net, "host"), a(net, "a");
  GameSettings s = MatchSettings(4, "large", "deathmatch", "normal");
  s.computer[4] = 1;
  auto m = Connect({&host}, s, kDefaultNetPort);
  EXPECT_FALSE(m[0]->session.CanStart());
  EXPECT_FALSE(m[0]->session.StartMatch(1));
  Machine client(a);
  std::string error;
  ASSERT_TRUE(client.session.Join("host", kDefaultNetPort, "Orla", error));
  for (int i = 0; i < 3; ++i) {
    m[0]->session.Pump();
    client.session.Pump();
  }
  EXPECT_FALSE(m[0]->session.CanStart());  // worm 3 still waits for a player
  m[0]->session.MakeComputer(3);
  EXPECT_TRUE(m[0]->session.CanStart());
  client.session.Pump();
  EXPECT_EQ(client.session.Slots()[3].kind, SlotKind::Computer);
  ASSERT_TRUE(m[0]->session.StartMatch(1));
  client.session.Pump();
  ASSERT_EQ(client.session.phase(), NetSession::Phase::Playing);
  EXPECT_EQ(client.session.Start().settings.computer[3], 1);
  EXPECT_EQ(client.session.InputDelay(), 1);  // a round trip of a millisecond: one step
  // The levels came with the start, and the game plays them from memory.
  m[0]->match.Begin();
  client.match.Begin();
  const auto* texts = dynamic_cast<const LevelTextSource*>(client.game().levelSource.get());
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(texts->Texts().size(), 4u);
  EXPECT_TRUE(client.game().largeGrid == m[0]->game().largeGrid);
  EXPECT_NE(client.game().largeGrid[9][7], 0);  // dm1's barriers are there
}

TEST(NetAddress, HostOrHostAndPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  } cases[] = {{"localhost", true, "localhost", 8135},
               {"10.0.0.2:9000", true, "10.0.0.2", 9000},
               {" game-box.lan ", true, "game-box.lan", 8135},
               {"host:", false, "", 0},
               {"host:70000", false, "", 0},
               {"", false, "", 0},
               {"a/b", false, "", 0},
               {"host:12x", false, "", 0}};
  for (const Case& c : cases) {
    std::string host;
    int port = 0;
    EXPECT_EQ(ParseServerAddress(c.text, 8135, host, port), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
  EXPECT_EQ(InputDelayFor(1, 50), 1);
  EXPECT_EQ(InputDelayFor(1, 27), 1);
  EXPECT_EQ(InputDelayFor(100, 50), 5);
  EXPECT_EQ(InputDelayFor(100000, 50), kMaxInputDelay);
}

// Messages that must not pass, each broken in one way from a good one.
TEST(NetDecoder, RefusesEveryMalformedMessage) {
  std::string error;
  Message start;
  start.type = MsgType::Start;
  start.start.settings = MatchSettings(2, "normal", "deathmatch", "normal");
  start.start.settings.levelCount = 1;
  start.start.settings.levels.Resize(2);
  start.start.settings.levels[1] = "lev1";
  start.start.levelTexts["lev1"] = *ReadTextFile(kShipped + "levels/lev1.gor");
  start.start.yourSlot = 2;
  start.start.slots[1] = {SlotKind::Host, "Hosta"};
  start.start.slots[2] = {SlotKind::Client, "Orla"};
  ASSERT_TRUE(Decode(Encode(start), error)) << error;

  auto broken = [&](auto change) {
    Message m = start;
    change(m);
    return Decode(Encode(m), error).has_value();
  };
  EXPECT_FALSE(broken([](Message& m) { m.start.settings.arenaSize = "huge"; }));
  EXPECT_FALSE(broken([](Message& m) { m.start.settings.mode = "single"; }));
  EXPECT_FALSE(broken([](Message& m) { m.start.settings.wormCount = 5; }));
  EXPECT_FALSE(broken([](Message& m) { m.start.settings.levels[1] = "../../etc/passwd"; }));
  EXPECT_FALSE(broken([](Message& m) {  // the text of another arena
    m.start.levelTexts["lev1"] = *ReadTextFile(kShipped + "levels/dm1.gor");
  }));
  EXPECT_FALSE(broken([](Message& m) { m.start.levelTexts.clear(); }));
  EXPECT_FALSE(broken([](Message& m) { m.start.slots[2] = {}; }));
  EXPECT_FALSE(broken([](Message& m) { m.start.slots[2].name = std::string(21, 'x'); }));
  EXPECT_FALSE(broken([](Message& m) { m.start.yourSlot = 1; }));
  EXPECT_FALSE(broken([](Message& m) { m.start.inputDelay = 0; }));
  EXPECT_FALSE(broken([](Message& m) { m.start.settings.computer[2] = 1; }));

  // Cut short anywhere, or with a byte too many, nothing passes.
  const std::vector<uint8_t> good = Encode(start);
  for (size_t n = 0; n < good.size(); n += 97)
    EXPECT_FALSE(Decode(std::vector<uint8_t>(good.begin(), good.begin() + n), error)) << n;
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(Decode(longer, error));

  // A datagram of steps: the worms' keys, the hashes, the steps' low 16 bits.
  Message steps;
  steps.type = MsgType::Steps;
  steps.ack = 70001;
  steps.frame = 69999;
  steps.worms = 0b1101;
  steps.steps.resize(3);
  steps.steps[0][1] = {Dir::Left};
  steps.steps[1][3] = std::vector<Dir>(kMaxInputsPerStep, Dir::Down);
  steps.steps[2][4] = {Dir::Up, Dir::Right};
  steps.hashes = {{70019, 0x0123456789abcdefull}};
  const auto back = Decode(Encode(steps), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->worms, steps.worms);
  EXPECT_EQ(back->steps, steps.steps);
  EXPECT_EQ(NearestFrame(back->frame, 70005), 69999u);
  EXPECT_EQ(NearestFrame(back->ack, 65530), 70001u);
  ASSERT_EQ(back->hashes.size(), 1u);
  EXPECT_EQ(NearestFrame(back->hashes[0].first, 70000), 70019u);
  EXPECT_EQ(back->hashes[0].second, steps.hashes[0].second);
  EXPECT_EQ(NearestFrame(65535, 3), 65535u) << "no step before the first";
  EXPECT_LT(Encode(steps).size(), 30u);
  auto brokenSteps = [&](auto change) {
    Message m = steps;
    change(m);
    return Decode(Encode(m), error).has_value();
  };
  EXPECT_FALSE(brokenSteps([](Message& m) { m.steps[1][3].push_back(Dir::Up); }))
      << "too many keys";
  EXPECT_FALSE(brokenSteps([](Message& m) { m.worms = 0; })) << "keys of no worm";
  EXPECT_FALSE(brokenSteps([](Message& m) { m.steps.resize(kMaxStepsPerDatagram + 1); }))
      << "too many steps";
  EXPECT_FALSE(brokenSteps([](Message& m) { m.hashes.resize(kMaxHashesPerDatagram + 1); }))
      << "too many hashes";
  std::vector<uint8_t> bytes = Encode(steps);
  bytes.back() |= 0x80;
  EXPECT_FALSE(Decode(bytes, error)) << "bits after the last key";
  bytes = Encode(steps);
  bytes.pop_back();
  EXPECT_FALSE(Decode(bytes, error)) << "cut short";
  // A string length far beyond the message.
  EXPECT_FALSE(Decode({1, 0xff, 0xff, 0xff, 0xff}, error));
  EXPECT_FALSE(Decode({99}, error));
  EXPECT_FALSE(Decode({}, error));
  Message hello;
  hello.type = MsgType::Hello;
  hello.text = kNetVersion;
  hello.name = "Bad\x01Name";
  EXPECT_FALSE(Decode(Encode(hello), error));
  hello.name = "Ünïcode names ok";
  EXPECT_TRUE(Decode(Encode(hello), error)) << error;
}

}  // namespace
}  // namespace gv::net
