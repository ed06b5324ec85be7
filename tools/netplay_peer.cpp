// netplay_peer: one machine of a network match, headless, over ENet, in real time: the figures
// program of tools/netplay_faults.sh. Its worm is steered by random keys, or by a virtual gamepad,
// through the game's one input path as a player's are (the computer steers the others' worms when
// they leave); it runs the steps at the pace of the step clock, as the window does.
//
//   netplay_peer GAME_FOLDER host PORT PEERS STEPS SPEED [SEED [LIVES]]
//       hosts a match of PEERS worms on the large arena (deathmatch at SPEED: easy, normal, hard;
//       3 lives unless told), waits for PEERS - 1 clients, starts, and plays STEPS steps
//   netplay_peer GAME_FOLDER client HOST:PORT NAME STEPS [leave|vanish|silent AT]
//       joins and plays STEPS steps; or leaves at step AT: "leave" says goodbye (as F3 does),
//       "vanish" ends without a word, "silent" stays connected but sends nothing for 12 s first
//   netplay_peer GAME_FOLDER solo - 1 STEPS SPEED
//       the same match with no network (the other worms the computer's): the CPU baseline
//   netplay_peer --ask-router GAME_FOLDER host ...
//       the host asks its home router to open its port, as the game's lobby does, and prints each
//       news of it as the lobby shows it ("router: From outside your home: A.B.C.D:PORT", ...);
//       the mapping is taken back when the program ends ("router: taken back")
//   netplay_peer --pad GAME_FOLDER ...
//       the worm is steered by an SDL virtual gamepad instead of the keys: d-pad presses about
//       every sixth step and a Start now and then (swallowed in a match), read right before each
//       step as the window reads its pads; no display needed. --pad and --ask-router may both be
//       given, in either order
//
// Writes "step hash" every 20 steps to hashes-NAME.txt in the working directory (and both states to
// desync-NAME.log when two machines differ) and prints one line of figures: steps, seconds, input
// delay, stalls (a due step held up by 50 ms or more) and their total time, bytes sent and received
// per second, CPU seconds, and how the worm was steered: "steer keys key_presses N" or "steer pad
// pad_presses N pad_starts M" (the turns and the Start presses that went through the input path
// into the match). Exit code 0 when the match went to the end in step, 1 when it ended early (with
// the reason; also when --pad finds no gamepads to be had), 2 on bad arguments. A machine that
// leaves as asked prints its line at that step and ends with 0.
//
// GV_FIGURES_NET_PACE=N (a figures variable) runs the step clock N times faster than the wall, for
// soaks of many steps; the same on every machine of the match.
#include <SDL.h>
#include <glib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "game/net/HostAddress.h"
#include "game/net/LevelTexts.h"
#include "game/net/NetMatch.h"
#include "game/shell/HeadlessNetMachine.h"
#include "game/shell/InputPath.h"
#include "platform/LocalAddresses.h"
#include "platform/LoopbackTransport.h"
#include "platform/SteeringKeys.h"
#include "platform/enet/EnetTransport.h"
#include "platform/gtk/GamePads.h"
#include "platform/upnp/HomeRouter.h"
#include "tools/VirtualPad.h"

namespace {

using namespace gv;
using namespace gv::net;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The d-pad's buttons by DirIndex.
const int kDpadOf[4] = {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                        SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN};

int Usage() {
  std::fprintf(
      stderr,
      "usage: netplay_peer [--ask-router] [--pad] FOLDER host PORT PEERS STEPS SPEED\n"
      "                    [SEED [LIVES]]\n"
      "       netplay_peer [--pad] FOLDER client HOST:PORT NAME STEPS [leave|vanish|silent AT]\n"
      "       netplay_peer [--pad] FOLDER solo - 1 STEPS SPEED\n");
  return 2;
}

}  // namespace

// The host's port on its router, told as the lobby tells it, and taken back at the end.
struct RouterNews {
  std::unique_ptr<PortMapping> mapping;
  std::string home;
  void Poll() {
    if (!mapping || !mapping->Poll()) return;
    const HostAddressText text = DescribeHostAddress(mapping.get(), home, mapping->port());
    std::printf("router: %s\nrouter: %s\n", text.outside.c_str(), text.inside.c_str());
    std::fflush(stdout);
  }
  ~RouterNews() {
    if (!mapping) return;
    mapping->Remove();
    std::printf("router: taken back\n");
    std::fflush(stdout);
  }
};

// The machine's virtual gamepad, read by the game's pad reader, whose actions go the input path's
// way as the window hands them on.
struct PadSteer {
  explicit PadSteer(InputPath& input)
      : pads(
            [this, &input](int, PadAction a) {
              if (input.InNet()) {
                presses += a.kind == PadAction::Steer;
                starts += a.kind == PadAction::Pause;
              }
              input.Pad(0, a);
            },
            {}) {}
  // False, with the reason on standard error, when SDL gives no pads or no virtual one.
  bool Plug() {
    if (!pads.Start()) {
      std::fprintf(stderr, "netplay_peer: no game controllers: %s\n", SDL_GetError());
      return false;
    }
    pad = std::make_unique<VirtualPad>();
    pads.Poll();
    if (!pad->joystick || pads.Steering().Pads().empty()) {
      std::fprintf(stderr, "netplay_peer: no virtual gamepad: %s\n", SDL_GetError());
      return false;
    }
    return true;
  }
  gtk::GamePads pads;
  std::unique_ptr<VirtualPad> pad;
  int presses = 0, starts = 0;
};

int main(int argc, char** argv) {
  bool askRouter = false, steerByPad = false;
  for (; argc > 1 && std::strncmp(argv[1], "--", 2) == 0; --argc, ++argv) {
    if (std::string(argv[1]) == "--ask-router")
      askRouter = true;
    else if (std::string(argv[1]) == "--pad")
      steerByPad = true;
    else
      return Usage();
  }
  if (argc < 6 || (std::string(argv[2]) != "client" && argc < 7)) return Usage();
  if (chdir(argv[1]) != 0) {
    std::fprintf(stderr, "netplay_peer: cannot enter %s\n", argv[1]);
    return 2;
  }
  const std::string role = argv[2];
  const bool host = role == "host", solo = role == "solo";
  if (!host && !solo && role != "client") return Usage();
  const uint32_t steps = static_cast<uint32_t>(std::stoul(argv[5]));
  LoopbackNetwork loopback;
  std::unique_ptr<NetTransport> transport;
  if (solo)
    transport = std::make_unique<LoopbackTransport>(loopback, "solo");
  else
    transport = std::make_unique<EnetTransport>();
  const char* paceText = std::getenv("GV_FIGURES_NET_PACE");
  const double pace = paceText ? std::clamp(std::atof(paceText), 0.1, 100.0) : 1.0;
  // The step clock's milliseconds on the wall's: the session's clock stays the wall's own.
  auto stepNow = [pace] { return static_cast<int64_t>(static_cast<double>(NowMs()) * pace); };
  std::string leaveHow;
  uint32_t leaveAt = 0;
  if (role == "client" && argc >= 8) {
    leaveHow = argv[6];
    leaveAt = static_cast<uint32_t>(std::stoul(argv[7]));
    if (leaveHow != "leave" && leaveHow != "vanish" && leaveHow != "silent") return Usage();
  }
  HeadlessNetMachine m(*transport, NowMs);
  InputPath input(m.game());
  std::unique_ptr<PadSteer> padSteer;
  if (steerByPad) {
    padSteer = std::make_unique<PadSteer>(input);
    if (!padSteer->Plug()) return 1;
  }
  int keyPresses = 0;
  RouterNews router;
  std::string error, name = host ? "Host" : solo ? "Solo" : argv[4];
  m.session.SetLogPath("desync-" + name + ".log");

  if (host || solo) {
    const int peers = solo ? 1 : std::stoi(argv[4]);
    GameSettings s;
    s.skill = argv[6];
    s.arenaSize = kArenaLarge;
    s.mode = kModeDeathmatch;
    s.wormCount = 4;
    s.lives = argc > 8 ? std::clamp(std::atoi(argv[8]), 1, 99) : 3;
    s.rounds = 2;
    s.levelCount = 4;
    s.levels.Resize(5);
    for (int i = 1; i <= 4; ++i) s.levels[i] = "dm" + std::to_string(i);
    s.wormNames = {"", "Host", "Peer2", "Peer3", "Peer4"};
    for (int k = peers + 1; k <= 4; ++k) s.computer[k] = 1;
    std::map<std::string, std::string> texts;
    if (!CollectLevelTexts(s, "", texts, error) ||
        !m.session.Host(solo ? kDefaultNetPort : std::stoi(argv[3]), s, texts, error)) {
      std::fprintf(stderr, "netplay_peer: %s\n", error.c_str());
      return 1;
    }
    if (askRouter && host) {
      const int port = std::stoi(argv[3]);
      router.home = LocalAddresses().front();
      router.mapping = std::make_unique<PortMapping>(MakeHomeRouter(), port, NowMs);
      const HostAddressText text = DescribeHostAddress(router.mapping.get(), router.home, port);
      std::printf("router: %s\n", text.outside.c_str());
      std::fflush(stdout);
    }
    // Everybody in, then two seconds of pings for the round trip.
    int64_t allIn = -1;
    for (const int64_t until = NowMs() + 120000;;) {
      if (NowMs() > until) {
        std::fprintf(stderr, "netplay_peer: the clients did not all join within two minutes\n");
        return 1;
      }
      m.session.Pump();
      router.Poll();
      if (m.session.CanStart() && allIn < 0) allIn = NowMs();
      if (allIn >= 0 && NowMs() - allIn >= (solo ? 0 : 2000)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const uint32_t seed = argc > 7 ? static_cast<uint32_t>(std::stoul(argv[7])) : 1234u;
    m.session.StartMatch(seed);
  } else {
    if (!m.session.Join(argv[3], kDefaultNetPort, name, error)) {
      std::fprintf(stderr, "netplay_peer: %s\n", error.c_str());
      return 1;
    }
    const int64_t until = NowMs() + 60000;
    while (m.session.phase() != NetSession::Phase::Playing) {
      m.session.Pump();
      if (m.session.phase() == NetSession::Phase::Ended || NowMs() > until) {
        std::fprintf(stderr, "netplay_peer: %s\n",
                     m.session.phase() == NetSession::Phase::Ended
                         ? m.session.EndMessage().c_str()
                         : "the match did not start within a minute");
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  m.match.Begin();
  input.JoinNet(m.session, m.match, [](int) {});  // F3 and F4 are never pressed here
  std::mt19937 keys(std::hash<std::string>()(name));
  std::ofstream hashes("hashes-" + name + ".txt");
  const double cpuStart = CpuSeconds();
  const uint64_t sentStart = transport->BytesSent(), receivedStart = transport->BytesReceived();
  const int64_t start = NowMs();
  int64_t wallBase = stepNow() - m.match.ClockMs(), heldSince = -1, heldTotal = 0;
  int stalls = 0;
  auto steering = [&] {
    return padSteer ? "pad pad_presses " + std::to_string(padSteer->presses) + " pad_starts " +
                          std::to_string(padSteer->starts)
                    : "keys key_presses " + std::to_string(keyPresses);
  };
  auto figures = [&](const char* inStep) {
    const double seconds = static_cast<double>(NowMs() - start) / 1000.0;
    std::printf(
        "%s: steps %u seconds %.1f delay %d stalls %d stalled_ms %lld sent_Bps %.0f "
        "received_Bps %.0f cpu_s %.2f in_step %s steer %s\n",
        name.c_str(), m.match.FramesRun(), seconds, m.session.InputDelay(), stalls,
        static_cast<long long>(heldTotal),
        static_cast<double>(transport->BytesSent() - sentStart) / seconds,
        static_cast<double>(transport->BytesReceived() - receivedStart) / seconds,
        CpuSeconds() - cpuStart, inStep, steering().c_str());
    std::fflush(stdout);
  };
  bool letGoOutOfStep = false;  // the host: a client's state differed from ours
  auto notices = [&] {
    for (const std::string& notice : m.session.TakeNotices()) {
      std::fprintf(stderr, "%s at step %u: %s\n", name.c_str(), m.match.FramesRun(),
                   notice.c_str());
      if (notice.find("out of step") != std::string::npos) letGoOutOfStep = true;
    }
  };
  while (m.match.FramesRun() < steps) {
    if (leaveAt && m.match.FramesRun() >= leaveAt) {
      figures("left");
      notices();
      if (leaveHow == "leave") {
        m.session.Leave();
        transport->Flush();
      } else if (leaveHow == "silent") {
        std::this_thread::sleep_for(std::chrono::seconds(12));  // neither polls nor steps
        m.session.Pump();
        std::printf("%s: %s\n", name.c_str(), m.session.EndMessage().c_str());
      } else {
        std::_Exit(0);  // no goodbye, no ENet disconnect
      }
      return 0;
    }
    m.session.Pump();
    router.Poll();
    while (g_main_context_iteration(nullptr, FALSE)) {  // the pads' own reading between steps
    }
    notices();
    if (m.session.phase() == NetSession::Phase::Ended) {
      std::printf("%s: ENDED after %u steps: %s\n", name.c_str(), m.match.FramesRun(),
                  m.session.EndMessage().c_str());
      return 1;
    }
    const int64_t now = stepNow();
    if (now - wallBase - m.match.NextDueMs() > 200) wallBase = now - m.match.NextDueMs() - 200;
    if (m.match.NextDueMs() <= now - wallBase) {
      const int64_t due = m.match.NextDueMs();
      if (padSteer) padSteer->pads.Poll();  // right before the step, as the window reads them
      if (m.match.RunFrame()) {
        if (heldSince >= 0) {
          const int64_t held = static_cast<int64_t>(static_cast<double>(now - heldSince) / pace);
          if (held >= 50) {
            ++stalls;
            heldTotal += held;
          }
          // The step clock goes on from now, as in the window.
          wallBase = now - due;
        }
        heldSince = -1;
        const uint32_t f = m.match.FramesRun() - 1;
        if ((f + 1) % kHashInterval == 0) hashes << f << ' ' << m.match.LastHash() << '\n';
        // A turn about every sixth step, by the arrows (in a match the green worm's keys steer
        // this machine's worm) or the d-pad; now and then the pad's Start, which changes nothing.
        const uint32_t r = keys();
        if (r % 6 == 0) {
          const Dir d = static_cast<Dir>(1 + keys() % 4);
          if (padSteer) {
            padSteer->pad->Press(kDpadOf[DirIndex(d)]);
          } else {
            input.Key(StandardKey(1, d));
            ++keyPresses;
          }
        } else if (padSteer && r % 150 == 1) {
          padSteer->pad->Press(SDL_CONTROLLER_BUTTON_START);
        }
        continue;
      }
      if (heldSince < 0) heldSince = now;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A moment for the last hashes to reach the host, whose verdict may still come.
  figures("yes");
  for (int64_t until = NowMs() + 1500; NowMs() < until;) {
    m.session.Pump();
    notices();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const bool desync =
      letGoOutOfStep || m.session.EndMessage().find("out of step") != std::string::npos;
  if (desync) std::printf("%s: OUT OF STEP\n", name.c_str());
  std::fflush(stdout);
  return desync ? 1 : 0;
}
