// Sequences of messages from one network peer, well-formed and malformed, against a host and
// against a client in every phase of a match (the lobby, the countdown before the first step,
// play, after another machine was let go): whatever comes, neither crashes, hangs or holds more
// than the lockstep needs, and a client's bytes never end the host's match.
//
// The input is a little program: its first byte picks the phase and the side that is attacked;
// then each operation is a byte and its operands: raw bytes, a message built from the next bytes
// (so that its numbers lie near the steps in play), time passing, or steps run.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/net/LevelTexts.h"
#include "game/shell/HeadlessNetMachine.h"
#include "platform/LoopbackTransport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace gv;
using namespace gv::net;
using fuzz::Broken;

struct Program {
  const uint8_t* p;
  size_t n;
  bool More() const { return n > 0; }
  uint8_t Byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }
  std::vector<uint8_t> Bytes(size_t most) {
    const size_t k = std::min<size_t>(Byte() % (most + 1), n);
    std::vector<uint8_t> out(p, p + k);
    p += k;
    n -= k;
    return out;
  }
};

GameSettings Match(int worms) {
  GameSettings s;
  s.arenaSize = kArenaNormal;
  s.skill = kSkillNormal;
  s.mode = kModeDeathmatch;
  s.wormCount = worms;
  s.lives = 2;
  s.rounds = 1;
  s.levelCount = 1;
  s.levels.Resize(2);
  s.levels[1] = "lev1";
  s.wormNames = {"", "Host", "Guest", "Third", ""};
  if (worms == 4) s.arenaSize = kArenaLarge, s.levels[1] = "dm1";
  return s;
}

// A message of any kind, its numbers near what the attacked side expects.
Message Build(Program& in, const NetSession& target, const NetSession& host) {
  Message m;
  m.type = static_cast<MsgType>(1 + in.Byte() % 15);
  const uint8_t near = in.Byte();
  m.frame = near & 0x80 ? in.U32() : target.NextFrame() + (near & 0x7f) - 8;
  m.slot = 1 + in.Byte() % 4;
  m.number = in.Byte() & 1 ? in.U32() : 0;
  // A datagram of steps: some worms' keys of a few steps near the next, an acknowledgement near
  // it too, and hashes of checked steps or of any.
  m.ack = target.NextFrame() + in.Byte() % 16 - 8;
  m.worms = in.Byte() % 16;
  std::vector<Dir> dirs;
  for (int k = in.Byte() % 9; k > 0; --k) dirs.push_back(static_cast<Dir>(1 + in.Byte() % 4));
  m.steps.resize(m.worms ? in.Byte() % 6 : 0);
  for (StepKeys& keys : m.steps)
    for (int k = 1; k <= 4; ++k)
      if (m.worms & (1 << (k - 1))) keys[k] = dirs;
  for (int k = in.Byte() % 3; k > 0; --k) {
    const uint8_t which = in.Byte();
    m.hashes.emplace_back(which & 0x80 ? in.U32() : (target.NextFrame() / 20 + which % 4) * 20 - 1,
                          in.U32());
  }
  static const char* const kTexts[] = {kNetVersion, "134-net2", "Guest", "Eve", ""};
  m.text = kTexts[in.Byte() % 5];
  m.name = kTexts[2 + in.Byte() % 2];
  m.slots = host.Slots();
  // A start like the host's own (before the host has started there is none to copy).
  if (m.type == MsgType::Start && host.phase() != NetSession::Phase::Playing)
    m.type = MsgType::Lobby;
  if (m.type == MsgType::Start) {
    m.start = host.Start();
    m.start.yourSlot = 2 + in.Byte() % 3;
    m.start.seed = in.U32();
  }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Program in{data, size};
  const uint8_t setup = in.Byte();
  const int phase = setup % 4;           // 0 lobby, 1 countdown, 2 play, 3 after a machine left
  const bool attackHost = setup & 0x10;  // else the client is attacked, from the host's side
  int64_t now = 0;
  auto clock = [&now] { return now; };
  LoopbackNetwork net;
  LoopbackTransport hostSide(net, "host"), clientSide(net, "client"), thirdSide(net, "third");
  std::vector<std::unique_ptr<HeadlessNetMachine>> m;
  m.push_back(std::make_unique<HeadlessNetMachine>(hostSide, clock));
  m.push_back(std::make_unique<HeadlessNetMachine>(clientSide, clock));
  const int worms = phase == 3 ? 3 : 2;
  if (phase == 3) m.push_back(std::make_unique<HeadlessNetMachine>(thirdSide, clock));
  std::map<std::string, std::string> texts;
  std::string error;
  const GameSettings settings = Match(worms);
  if (!CollectLevelTexts(settings, std::string(GV_SOURCE_DIR) + "/data/", texts, error))
    Broken("no levels");
  if (!m[0]->session.Host(kDefaultNetPort, settings, texts, error)) Broken("no host");
  for (size_t i = 1; i < m.size(); ++i)
    if (!m[i]->session.Join("host", kDefaultNetPort, settings.wormNames[i + 1], error))
      Broken("no client");
  bool begun = false;
  auto turn = [&](bool steps) {
    for (auto& x : m) {
      x->session.Pump();
      if (steps && begun) x->match.RunFrame();
    }
  };
  for (int i = 0; i < 4; ++i) turn(false);
  if (!m[0]->session.CanStart()) Broken("the clients did not join");
  if (phase >= 1) {
    m[0]->session.StartMatch(7);
    turn(false);
  }
  if (phase >= 2) {
    for (auto& x : m) x->match.Begin();
    begun = true;
    for (int i = 0; i < 60; ++i) {
      turn(true);
      now += 5;
    }
  }
  if (phase == 3) {
    thirdSide.CutOffAll();
    m.pop_back();
    for (int i = 0; i < 10; ++i) turn(true);
  }
  if (phase == 1) {  // the countdown: the sides set their games up, no step yet
    for (auto& x : m) x->match.Begin();
    begun = true;
  }

  // The attacker speaks with the attacked side's peer's voice, past its session.
  LoopbackTransport& voice = attackHost ? clientSide : hostSide;
  NetSession& target = attackHost ? m[0]->session : m[1]->session;
  for (int op = 0; op < 300 && in.More(); ++op) {
    switch (in.Byte() % 5) {
      case 0:
        voice.Send(1, in.Bytes(64));
        break;
      case 1:
      case 2: {
        // As a message, or as a datagram (which the session takes alike).
        const bool datagram = in.Byte() & 1;
        const Message msg = Build(in, target, m[0]->session);
        for (int k = 1 + in.Byte() % 4; k > 0; --k)
          if (datagram)
            voice.SendDatagram(1, Encode(msg));
          else
            voice.Send(1, Encode(msg));
        break;
      }
      case 3:
        now += in.Byte() * 40;
        break;
      case 4:
        for (int k = in.Byte() % 32; k > 0; --k) {
          turn(true);
          now += 5;
        }
        break;
    }
    turn(false);
    for (auto& x : m)
      if (x->session.Kept() > 2000) Broken("a session holds more than the lockstep needs");
  }
  if (attackHost && m[0]->session.phase() == NetSession::Phase::Ended)
    Broken("a client's messages ended the host's match");
  return 0;
}
