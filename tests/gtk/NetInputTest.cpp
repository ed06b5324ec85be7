// The one input path: what each key command and pad action does in local play and in a network
// match, and headless matches of two machines that stay in step while one machine's virtual pad
// steers and presses Start, and while one machine's arena is redrawn over and over between steps.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "GtkTestSupport.h"
#include "game/net/LevelTexts.h"
#include "game/shell/HeadlessNetMachine.h"
#include "game/shell/InputPath.h"
#include "platform/KeyCodes.h"
#include "platform/LoopbackTransport.h"
#include "platform/gtk/GamePads.h"
#include "support/SimFixture.h"
#include "tools/VirtualPad.h"

namespace gv {
namespace {

// ---- Every source and command, locally and in a match ----

struct PathCase {
  const char* what;
  bool inMatch;
  int key;                // a key command, or 0 for the pad action
  PadAction pad;          // for key 0
  int padWorm;            // the worm the pad has locally
  const char* turned;     // worm and heading of each of worms 1 and 2 that turned
  bool paused, stopped;   // the pause screen shown; the step timer stopped (a pause, a new game)
  std::vector<int> seen;  // what the observer saw
  std::vector<int> commands;
};

TEST(InputPath, EachCommandReachesTheRulesLocallyAndTheMatchInOne) {
  gtktest::EnsureGtk();
  const PadAction left{PadAction::Steer, Dir::Left}, start{PadAction::Pause}, a{PadAction::Answer};
  const PathCase cases[] = {
      {"key Left", false, vk::kLeft, {}, 0, "1left", false, false, {vk::kLeft}, {}},
      {"key A", false, vk::kA, {}, 0, "2left", false, false, {vk::kA}, {}},
      {"key Space", false, vk::kSpace, {}, 0, "", true, true, {vk::kSpace}, {}},
      {"key F2", false, vk::kF2, {}, 0, "", false, true, {vk::kF2}, {}},
      {"pad of orange", false, 0, left, 2, "2left", false, false, {vk::kA}, {}},
      {"pad of nobody", false, 0, left, 0, "", false, false, {vk::kNone}, {}},
      {"pad Start", false, 0, start, 1, "", true, true, {vk::kSpace}, {}},
      {"pad A", false, 0, a, 1, "", false, false, {}, {}},
      {"match: key Left", true, vk::kLeft, {}, 0, "", false, false, {}, {}},
      {"match: key A", true, vk::kA, {}, 0, "", false, false, {}, {}},
      {"match: key Space", true, vk::kSpace, {}, 0, "", false, false, {}, {}},
      {"match: key F2", true, vk::kF2, {}, 0, "", false, false, {}, {}},
      {"match: key F3", true, vk::kF3, {}, 0, "", false, false, {}, {vk::kF3}},
      {"match: key F4", true, vk::kF4, {}, 0, "", false, false, {}, {vk::kF4}},
      {"match: pad of orange", true, 0, left, 2, "", false, false, {}, {}},
      {"match: pad Start", true, 0, start, 1, "", false, false, {}, {}},
  };
  for (const PathCase& c : cases) {
    test::Sim sim;
    Game& game = sim.game;
    sim.Setup("single", "normal", 2, {"lev1"});
    for (int w = 1; w <= 2; ++w) {
      game.worms[w].lives = 3;
      game.worms[w].heading = kDirUp;
    }
    game.match.levelIndex = 1;
    LoopbackNetwork network;
    LoopbackTransport transport(network, "here");
    net::NetSession session(transport, [] { return int64_t{0}; });
    CRandom random;
    net::LockstepTimers timers;
    net::NetMatch match(game, random, timers, session);

    InputPath input(game);
    std::vector<int> seen, commands;
    input.SetObserver([&](int key) { seen.push_back(key); });
    if (c.inMatch) input.JoinNet(session, match, [&](int key) { commands.push_back(key); });
    try {
      if (c.key)
        input.Key(c.key);
      else
        input.Pad(c.padWorm, c.pad);
      gtktest::RunFor(30);  // a pad's Start waits for the main loop
    } catch (const ProcessExit&) {
    }
    std::string turned;
    for (int w = 1; w <= 2; ++w)
      if (game.worms[w].heading != kDirUp) turned += std::to_string(w) + game.worms[w].heading;
    EXPECT_EQ(turned, c.turned) << c.what;
    EXPECT_EQ(sim.world.hooks.Count("pause"), c.paused ? 1 : 0) << c.what;
    const auto& log = sim.world.timers.log;
    EXPECT_EQ(std::count(log.begin(), log.end(), "kill 1") > 0, c.stopped) << c.what;
    EXPECT_EQ(seen, c.seen) << c.what;
    EXPECT_EQ(commands, c.commands) << c.what;
  }
}

// ---- Headless matches ----

int64_t g_now = 0;

struct Machine : net::HeadlessNetMachine {
  explicit Machine(NetTransport& transport)
      : HeadlessNetMachine(transport, [] { return g_now; }), input(wired.game) {}
  InputPath input;
  bool begun = false;
  std::vector<uint64_t> hashes;
};

GameSettings TwoHumans() {
  GameSettings s;
  s.skill = kSkillNormal;
  s.arenaSize = kArenaLarge;
  s.mode = kModeDeathmatch;
  s.wormCount = 2;
  s.lives = 9;
  s.rounds = 3;
  s.levelSequence = kSequenceOriginal;
  s.levelCount = 4;
  s.levels.Resize(5);
  for (int i = 1; i <= 4; ++i) s.levels[i] = "dm" + std::to_string(i);
  s.wormNames = {"", "Hosta", "Padda", "", ""};
  return s;
}

// A host and one client in the lobby, over memory.
struct TwoMachines {
  TwoMachines() {
    std::map<std::string, std::string> texts;
    std::string error;
    const GameSettings s = TwoHumans();
    EXPECT_TRUE(net::CollectLevelTexts(s, std::string(GV_SOURCE_DIR) + "/data/", texts, error))
        << error;
    EXPECT_TRUE(host.session.Host(kDefaultNetPort, s, texts, error)) << error;
    EXPECT_TRUE(client.session.Join("host", kDefaultNetPort, "Padda", error)) << error;
    for (int i = 0; i < 20000 && !host.session.CanStart(); ++i) {
      host.session.Pump();
      client.session.Pump();
      ++g_now;
    }
    EXPECT_TRUE(host.session.CanStart());
  }
  // Both machines run `steps` steps; `between(machine, step)` runs before each of a machine's
  // steps, the main loop's pending work after it.
  void Play(uint32_t steps, const std::function<void(Machine&, size_t)>& between) {
    ASSERT_TRUE(host.session.StartMatch(20260105));
    for (int idle = 0; host.hashes.size() < steps || client.hashes.size() < steps;) {
      bool progress = false;
      for (Machine* m : {&host, &client}) {
        m->session.Pump();
        ASSERT_NE(m->session.phase(), net::NetSession::Phase::Ended) << m->session.EndMessage();
        if (!m->begun && m->session.phase() == net::NetSession::Phase::Playing) {
          m->match.Begin();
          m->input.JoinNet(m->session, m->match, [](int) {});
          m->begun = true;
        }
        if (!m->begun || m->hashes.size() >= steps) continue;
        between(*m, m->hashes.size());
        if (m->match.RunFrame()) {
          m->hashes.push_back(m->match.LastHash());
          progress = true;
        }
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
      }
      ++g_now;
      idle = progress ? 0 : idle + 1;
      ASSERT_LT(idle, 20000) << "stalled at step " << host.hashes.size();
    }
    ASSERT_EQ(host.hashes.size(), client.hashes.size());
    for (size_t k = 0; k < host.hashes.size(); ++k)
      ASSERT_EQ(host.hashes[k], client.hashes[k]) << "the machines differ after step " << k;
  }

  LoopbackNetwork network;
  LoopbackTransport hostTransport{network, "host"}, clientTransport{network, "peer"};
  Machine host{hostTransport}, client{clientTransport};
};

TEST(NetInputMatch, APadSteersItsMachinesOwnWormAndStartIsSwallowedInStep) {
  gtktest::EnsureGtk();
  TwoMachines m;
  // The client's pads, as its main window hands them on with the arena in front.
  gtk::GamePads pads([&](int, PadAction a) { m.client.input.Pad(0, a); }, {});
  ASSERT_TRUE(pads.Start());
  VirtualPad pad;
  ASSERT_TRUE(pad.joystick) << SDL_GetError();
  pads.Poll();
  ASSERT_EQ(pads.Steering().Pads().size(), 1u);

  std::mt19937 presses(5);
  const int kDpad[4] = {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                        SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
  int starts = 0;
  std::vector<std::string> orange, green;  // the host's headings after each step
  m.Play(2000, [&](Machine& x, size_t step) {
    if (&x == &m.host) {
      if (step > 0) {
        orange.push_back(x.game().worms[2].heading);
        green.push_back(x.game().worms[1].heading);
      }
      return;
    }
    if (step % 6 == 0) pad.Press(kDpad[presses() % 4]);
    if (step % 150 == 75) {
      pad.Press(SDL_CONTROLLER_BUTTON_START);
      ++starts;
    }
    pads.Poll();  // right before the step, as the window reads them
  });
  EXPECT_GE(starts, 13);
  // The client's worm, orange, turned on the host too; green, the host's, was left alone.
  int orangeTurns = 0, greenTurns = 0;
  for (size_t k = 1; k < orange.size(); ++k) {
    orangeTurns += orange[k] != orange[k - 1];
    greenTurns += green[k] != green[k - 1];
  }
  EXPECT_GT(orangeTurns, 100);
  EXPECT_LT(greenTurns, 30) << "only its respawns turn the host's worm";
}

TEST(NetInputMatch, ARedrawStormOnOneMachineKeepsTheMatchInStep) {
  TwoMachines m;
  int stormedWithGateOpen = 0;
  m.Play(2000, [&](Machine& x, size_t step) {
    // At the same step on both machines a worm is made long enough to open the gate.
    if (step % 100 == 30 && x.game().match.gateState < 1) {
      Worm& w = x.game().worms[1];
      if (w.lives > 0) w.growth = kGateTotal - w.length;
    }
    if (&x != &m.client) return;
    // Whatever the window may draw between two steps: exposes, fullscreen, the waiting notice.
    for (int i = 0; i < 3; ++i) {
      x.wired.drawing.DrawArena(true);
      x.wired.drawing.DrawArena(false);
      x.wired.drawing.DrawFood();
      x.wired.drawing.DrawGate();
      for (int w = 1; w <= 2; ++w) x.wired.drawing.DrawWorm(w);
    }
    stormedWithGateOpen += x.game().match.gateState >= 1;
  });
  EXPECT_GT(stormedWithGateOpen, 100) << "the storm never met an open gate";
}

}  // namespace
}  // namespace gv
