// demo_stats: how the computer player fares on the standard levels, without a window.
//
// Plays each of lev1..lev9 as a demo (Slimey alone in the normal arena) and each of dm1..dm4 as a
// deathmatch of four computer worms in the large arena, for a fixed number of steps from a fixed
// seed, and prints meals eaten, lives lost and the mean steps a life lasted.
//
//   demo_stats [game folder = data] [steps = 20000] [seed = 1]
//
// A level that does not load, or a game that stops the program, is reported and the next level is
// played; the exit code is then 1.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/shell/WiredGame.h"
#include "game/sim/Game.h"
#include "game/sim/LevelFiles.h"
#include "platform/NullPlatform.h"

namespace {

using namespace gv;

// ---- A platform that draws nothing and plays nothing ----

// Listens to the cues instead: eating and dying are both heard.
class CountingSound : public Sound {
 public:
  const Game* game = nullptr;
  long meals = 0, deaths = 0;
  long mealsBy[5] = {};
  long roundWinsBy[5] = {};
  int lastColour = 0;  // the colour cue just played, for the "wins" that follows it

  void Play(const std::string& cue, bool) override {
    if (cue.rfind("sound\\worms\\death", 0) == 0) {
      ++deaths;
    } else if (cue == "sound\\worms\\eat1" || cue == "sound\\worms\\eat2") {
      ++meals;
      // The cue plays while the eater's head is on the food.
      for (int w = 1; game && w <= game->settings.wormCount; ++w)
        if (game->worms[w].body[1] == Point{game->match.foodX, game->match.foodY}) {
          ++mealsBy[w];
          break;
        }
    } else if (cue == "sound\\mk\\wins") {
      if (lastColour) ++roundWinsBy[lastColour];
    }
    lastColour = cue == "sound\\mk\\green"    ? 1
                 : cue == "sound\\mk\\orange" ? 2
                 : cue == "sound\\mk\\blue"   ? 3
                 : cue == "sound\\mk\\red"    ? 4
                                              : 0;
  }
};

class QuietUi : public Ui {
 public:
  std::string lastText;
  MsgResult MessageBox(const std::string& text, const std::string&, MsgIcon,
                       MsgButtons buttons) override {
    lastText = text;
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgResult::Yes
                                                                              : MsgResult::Ok;
  }
};

class HeadlessSystem : public System {
 public:
  void EndProcess(int code) override { throw ProcessExit{code}; }
  std::string UserName() override { return "demo"; }
  bool StartProgram(const std::string&) override { return false; }
  void SetCursorPos(int, int) override {}
  void Sleep(int) override {}
  int64_t Now() override { return 0; }
};

class HeadlessHooks : public GameHooks {
 public:
  long rounds = 0, boards = 0, fatalities = 0;
  bool RunCountdown(int, int) override {
    ++rounds;
    return false;
  }
  void ShowFatality() override { ++fatalities; }
  void ShowMatchBoard(const std::array<std::string, 4>&, const std::array<int, 4>&) override {
    ++boards;
  }
  void ShowPauseScreen() override {}
  void SetTitle(const std::string&) override {}
  void LoadHighscores() override {}
  [[noreturn]] void ExitProgram() override { throw ProcessExit{1}; }
  void MainMenu() override {}
  void BossKey() override {}
};

// One headless game with its own platform.
struct Table {
  NullScreen screen;
  CountingSound sound;
  QuietUi ui;
  NullTimers timers;
  HeadlessSystem system;
  CRandom random;
  HeadlessHooks hooks;
  // The game is big (five worm records of 303 segments): keep it off the stack.
  std::unique_ptr<WiredGame> wired;
  Game* game = nullptr;

  explicit Table(uint32_t seed) {
    random.Seed(seed);
    wired = std::make_unique<WiredGame>(Platform{screen, sound, ui, timers, system, random}, hooks);
    game = &wired->game;
    sound.game = game;
  }
};

// A game that hangs (a level without a free cell for the food, say) must not hang the tool.
void OnAlarm(int) {
  const char msg[] = "demo_stats: a level took more than a minute; giving up\n";
  (void)!write(2, msg, sizeof msg - 1);
  _exit(2);
}

bool gAnyStopped = false;

// A game that ended the program: what it said, on one line.
void ReportStop(const std::string& level, const ProcessExit& e, long step,
                const std::string& text) {
  gAnyStopped = true;
  std::string oneLine;
  for (char ch : text) {
    if (ch != '\n')
      oneLine += ch;
    else if (!oneLine.empty() && oneLine.back() != ' ')
      oneLine += ' ';
  }
  std::printf("%-6sstopped at step %ld (exit code %d): %s\n", level.c_str(), step, e.code,
              oneLine.c_str());
}

double PerLife(long aliveSteps, long deaths) {
  return deaths > 0 ? static_cast<double>(aliveSteps) / deaths : static_cast<double>(aliveSteps);
}

// Slimey alone on level `n` of the standard sequence.
void PlayDemo(int n, long steps, uint32_t seed) {
  const std::string name = "lev" + std::to_string(n);
  Table t(seed);
  Game& g = *t.game;
  g.settings.skill = "normal";
  g.settings.arenaSize = "normal";
  g.settings.mode = "single";
  g.settings.wormCount = 1;
  g.settings.lives = 3;
  UseStandardLevels(g.settings);

  long aliveSteps = 0, gamesOver = 0, finished = 0, s = 0;
  try {
    // As after a game lost on this level: the demo replays it.
    g.match.levelIndex = n;
    t.wired->computer.StartDemo();
    for (; s < steps; ++s) {
      if (g.worms[1].lives > 0) ++aliveSteps;
      g.OnTimer(Game::kStepTimer);
      if (g.match.levelIndex != n) {
        // Slimey left through the gate and the next level began: back to ours.
        ++finished;
        g.match.levelIndex = n;
        t.wired->computer.StartDemo();
      } else if (g.worms[1].lives <= 0) {
        // Out of lives; the clock would start the demo again ten seconds from now.
        ++gamesOver;
        t.wired->computer.StartDemo();
      }
    }
  } catch (const ProcessExit& e) {
    ReportStop(name, e, s, t.ui.lastText);
    return;
  }
  std::printf("%-6s%7ld%12ld%12.1f%10ld%12ld%s\n", name.c_str(), t.sound.meals, t.sound.deaths,
              PerLife(aliveSteps, t.sound.deaths), finished, gamesOver,
              t.hooks.fatalities ? "  (a Fatality was shown!)" : "");
}

// Four computer worms in a deathmatch on dm level `n`.
void PlayMatch(int n, long steps, uint32_t seed) {
  const std::string name = "dm" + std::to_string(n);
  Table t(seed);
  Game& g = *t.game;
  g.settings.skill = "normal";
  g.settings.arenaSize = "large";
  g.settings.mode = "deathmatch";
  g.settings.wormCount = 4;
  g.settings.lives = 3;
  g.settings.rounds = 2;
  g.settings.levels.Resize(2);
  g.settings.levels[1] = name;
  g.settings.levelCount = 1;  // the match goes on and on on this one level
  for (int w = 1; w <= 4; ++w) {
    g.settings.computer[w] = 1;
    g.worms[w].computerSteered = 1;
  }

  long aliveSteps = 0, step = 0;
  try {
    g.NewGame();
    for (; step < steps; ++step) {
      for (int w = 1; w <= 4; ++w)
        if (g.worms[w].lives > 0) ++aliveSteps;
      g.OnTimer(Game::kStepTimer);
    }
  } catch (const ProcessExit& e) {
    ReportStop(name, e, step, t.ui.lastText);
    return;
  }
  const CountingSound& s = t.sound;
  std::printf("%-6s%7ld%12ld%12.1f%8ld%8ld   %ld/%ld/%ld/%ld   %ld/%ld/%ld/%ld\n", name.c_str(),
              s.meals, s.deaths, PerLife(aliveSteps, s.deaths), t.hooks.rounds, t.hooks.boards,
              s.mealsBy[1], s.mealsBy[2], s.mealsBy[3], s.mealsBy[4], s.roundWinsBy[1],
              s.roundWinsBy[2], s.roundWinsBy[3], s.roundWinsBy[4]);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "data";
  const long steps = argc > 2 ? std::atol(argv[2]) : 20000;
  const uint32_t seed = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1;
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "demo_stats: cannot enter the game folder \"%s\"\n", folder.c_str());
    return 1;
  }
  // A bad level index ends a game like any other fatal error: report it and go on.
  CheckedVectorExit() = [](int code) { throw ProcessExit{code}; };
  std::signal(SIGALRM, OnAlarm);

  std::printf("Demo: Slimey alone, normal arena, %ld steps each, seed %u\n", steps, seed);
  std::printf("%-6s%7s%12s%12s%10s%12s\n", "level", "meals", "lives lost", "steps/life", "finished",
              "games over");
  for (int n = 1; n <= 9; ++n) {
    alarm(60);
    PlayDemo(n, steps, seed);
  }
  std::printf("\nDeathmatch: four computer worms, large arena, %ld steps each, seed %u\n", steps,
              seed);
  std::printf("%-6s%7s%12s%12s%8s%8s   %s   %s\n", "level", "meals", "lives lost", "steps/life",
              "rounds", "boards", "meals g/o/b/r", "round wins g/o/b/r");
  for (int n = 1; n <= 4; ++n) {
    alarm(60);
    PlayMatch(n, steps, seed);
  }
  alarm(0);
  return gAnyStopped ? 1 : 0;
}
