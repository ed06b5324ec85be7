// soak: a long headless run of the game under random play, with the game's state checked after
// every timer event.
//
// One game plays session after session, each set up the way the main menu hands a game over: single
// player and the demo on lev1..lev9 (and, off the menu's paths, on dm1..dm4), deathmatch and vrakka
// with 2 worms on either arena and with 3 and 4 worms on the large one, at every speed, with any
// mix of human and computer worms. Human worms get keys: mostly the turn a sensible player would
// make, sometimes a random one. The demo gets mouse clicks (left sends Slimey, right toggles a
// barrier) and now and then a key that ends it; every mode gets the odd pause, New Game and Slimey
// command, and clicks that must change nothing outside the demo. The timers run on a virtual clock
// at their real periods, so the one-second clock ticks at its true ratio to the steps; every modal
// screen answers at once. Game over, round and match ends and level wraps are the game's own
// business: it goes on as it would in the window.
//
//   soak [game folder = data] [steps = 1000000] [seed = 1] [session = 8000]
//
// A session lasts `session` to three times `session` steps; shorter ones see every match kind in a
// short run. Prints the steps and clock ticks run and the faults found (0 expected). On the first
// fault it prints what broke, the seed and the step, and exits with 1: `soak FOLDER STEP SEED
// SESSION` replays the run up to the fault.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "game/shell/WiredGame.h"
#include "game/sim/Game.h"
#include "game/sim/LevelFiles.h"
#include "platform/KeyCodes.h"
#include "platform/NullPlatform.h"

namespace {

using namespace gv;

// ---- The platform: a virtual clock for the timers, nothing drawn, every box answered ----

class VirtualTimers : public Timers {
 public:
  int64_t now = 0;  // milliseconds

  void SetTimer(int id, int periodMs) override { running_[id] = {periodMs, now + periodMs}; }
  void KillTimer(int id) override { running_.erase(id); }
  void KillAll() { running_.clear(); }
  bool IsRunning(int id) const { return running_.count(id) > 0; }

  // The timer due next (the lower id first on a tie), its deadline moved on by one period; 0
  // when none runs. A deadline missed while the window stood still (a Sleep) is skipped, not made
  // up in a burst.
  int Next() {
    int best = 0;
    int64_t due = 0;
    for (auto& [id, t] : running_) {
      if (t.due < now) t.due += (now - t.due + t.period - 1) / t.period * t.period;
      if (best == 0 || t.due < due) {
        best = id;
        due = t.due;
      }
    }
    if (best == 0) return 0;
    now = due;
    running_[best].due += running_[best].period;
    return best;
  }

 private:
  struct Running {
    int period;
    int64_t due;
  };
  std::map<int, Running> running_;
};

class SoakSystem : public System {
 public:
  VirtualTimers* timers = nullptr;
  void EndProcess(int code) override { throw ProcessExit{code}; }
  std::string UserName() override { return "soak"; }
  bool StartProgram(const std::string&) override { return false; }
  void SetCursorPos(int, int) override {}
  // The window stands still: the virtual clock moves on without any timer firing.
  void Sleep(int ms) override { timers->now += ms; }
  int64_t Now() override { return 0; }
};

// Counts the whole-window repaints: every level start asks for one.
class CountingScreen : public NullScreen {
 public:
  long invalidations = 0;
  void Invalidate() override { ++invalidations; }
};

class SoakUi : public Ui {
 public:
  std::string unexpected;  // the first box the game had no business showing
  MsgResult MessageBox(const std::string& text, const std::string&, MsgIcon,
                       MsgButtons buttons) override {
    // Pause with nobody playing, and the Slimey command in a head-to-head game: both fine.
    if (text != "You're not playing a game!" &&
        text != "Slimey can only play in single player mode." && unexpected.empty())
      unexpected = text;
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgResult::Yes
                                                                              : MsgResult::Ok;
  }
};

// Every modal screen answers at once; the game must never want to end the program.
class SoakHooks : public GameHooks {
 public:
  long countdowns = 0, fatalities = 0, boards = 0, pauses = 0;
  bool RunCountdown(int, int) override {
    ++countdowns;
    return false;
  }
  void ShowFatality() override { ++fatalities; }
  void ShowMatchBoard(const std::array<std::string, 4>&, const std::array<int, 4>&) override {
    ++boards;
  }
  void ShowPauseScreen() override { ++pauses; }
  void SetTitle(const std::string&) override {}
  void LoadHighscores() override {}
  [[noreturn]] void ExitProgram() override { throw ProcessExit{1}; }
  void MainMenu() override {}
  void BossKey() override {}
};

// ---- The match kinds ----

struct Kind {
  const char* mode;  // the mode the session starts in; "demo" starts single, then calls Slimey
  const char* arena;
  int worms;
};
constexpr Kind kKinds[] = {
    {kModeSingle, kArenaNormal, 1},     {kModeDemo, kArenaNormal, 1},
    {kModeDeathmatch, kArenaNormal, 2}, {kModeVrakka, kArenaNormal, 2},
    {kModeDeathmatch, kArenaLarge, 2},  {kModeVrakka, kArenaLarge, 2},
    {kModeDeathmatch, kArenaLarge, 3},  {kModeVrakka, kArenaLarge, 3},
    {kModeDeathmatch, kArenaLarge, 4},  {kModeVrakka, kArenaLarge, 4},
    {kModeSingle, kArenaLarge, 1},      {kModeDemo, kArenaLarge, 1},
};
constexpr int kKindCount = sizeof kKinds / sizeof kKinds[0];

// The steering keys of worms 1..4, in the order left, right, up, down.
constexpr int kWormKeys[5][4] = {{},
                                 {vk::kLeft, vk::kRight, vk::kUp, vk::kDown},
                                 {vk::kA, vk::kD, vk::kW, vk::kS},
                                 {vk::kNum4, vk::kNum6, vk::kNum8, vk::kNum2},
                                 {vk::kJ, vk::kL, vk::kI, vk::kK}};
const char* const kDirs[4] = {kDirLeft, kDirRight, kDirUp, kDirDown};

int DirIndex(const std::string& d) {
  for (int i = 0; i < 4; ++i)
    if (d == kDirs[i]) return i;
  return -1;
}
constexpr int kDx[4] = {-kCell, kCell, 0, 0}, kDy[4] = {0, 0, -kCell, kCell};

// ---- A snapshot of what one step may change, for the checks across the step ----

struct WormBefore {
  int lives, length, growth, score, shield;
  std::array<Point, kBodySlots> body;
};

struct Fault {
  std::string what;
};

// ---- The run ----

class Soak {
 public:
  Soak(uint32_t seed, long session)
      : rng_(seed * 2654435761u + 12345u), session_(session), bonusWon_(seed % 2 == 1) {
    system_.timers = &timers_;
    random_.Seed(seed);
    wired_ = std::make_unique<WiredGame>(Platform{screen_, sound_, ui_, timers_, system_, random_},
                                         hooks_);
  }

  long steps = 0, ticks = 0, sessions = 0, levelStarts = 0;
  long clicks = 0, keys = 0;
  // What the run went through, to show the checks had something to look at.
  long gatesOpened = 0, insectSteps = 0, demos = 0, cappedSteps = 0;
  int longest = 0, highestPass = 0;

  // Runs until `target` steps have been made; throws Fault on the first broken invariant.
  void Run(long target) {
    while (steps < target) {
      if (steps >= sessionEnd_) StartSession();
      PlayerInput();
      const long invalidationsBefore = screen_.invalidations;
      Snapshot();
      const int id = timers_.Next();
      if (id == 0) throw Fault{"no timer runs: the game stands still"};
      stepNow_ = id != 3;
      if (stepNow_)
        ++steps;
      else
        ++ticks;
      game().OnTimer(id);
      const bool levelStarted = screen_.invalidations != invalidationsBefore;
      if (levelStarted) {
        ++levelStarts;
        gridTouched_ = false;
        CheckGrids();
      }
      Check(stepNow_ && !levelStarted);
      Tally();
      if (!ui_.unexpected.empty()) throw Fault{"unexpected message box: " + ui_.unexpected};
    }
  }

  long Step() const { return steps; }
  Game& game() { return wired_->game; }
  const Game& game() const { return wired_->game; }
  const SoakHooks& hooks() const { return hooks_; }

 private:
  // A draw of the driver's own, apart from the game's generator.
  uint32_t Draw() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return rng_;
  }
  int Below(int n) { return static_cast<int>(Draw() % static_cast<uint32_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }

  // As the main menu does when it closes: every timer stops, the clock restarts, the settings are
  // taken over and a new game starts.
  void StartSession() {
    ++sessions;
    kind_ = kKinds[sessionCount_++ % kKindCount];
    sessionEnd_ = steps + session_ + Below(static_cast<int>(2 * session_));
    Game& g = game();
    GameSettings& s = g.settings;
    timers_.KillAll();
    g.match.hours = g.match.minutes = g.match.seconds = g.match.bannerStep = 0;
    const char* skills[] = {kSkillEasy, kSkillNormal, kSkillHard};
    s.skill = skills[Below(3)];
    s.arenaSize = kind_.arena;
    s.wormCount = kind_.worms;
    const bool multi = kind_.worms > 1;
    const int livesChoice[] = {1, 2, 3, 3, 5, 9, 99};
    s.lives = multi ? livesChoice[Below(7)] : 3;
    s.rounds = multi ? 1 + Below(2) : 1;
    for (int i = 1; i <= 4; ++i) {
      s.computer[i] = multi && i <= kind_.worms && !OneIn(3) ? 1 : 0;
      g.worms[i].computerSteered = s.computer[i];
      g.worms[i].name = s.wormNames[i];
      g.worms[i].number = i;
    }
    if (std::string(kind_.arena) == kArenaLarge) {
      s.levels.Resize(5);
      for (int i = 1; i <= 4; ++i) s.levels[i] = "dm" + std::to_string(i);
      s.levelCount = 4;
    } else {
      UseStandardLevels(s);
    }
    s.mode = multi ? kind_.mode : kModeSingle;
    // How a human plays this session: how often a sensible turn, how often a random key.
    smartOneIn_ = 1 + Below(4);
    randomOneIn_ = 5 + Below(60);
    gameOverKeyAt_ = -1;
    gridTouched_ = false;
    if (bonusWon_ && sessionCount_ == 2 * kKindCount) {
      g.match.bonusMode = -1;
      g.match.pass = 5;
    }
    g.NewGame();
    if (std::string(kind_.mode) == kModeDemo) wired_->computer.SlimeyCommand();
    CheckGrids();
  }

  // The key a sensible player of worm w would press now: the computer's choice, made on the worm's
  // own steering state kept here, so the game's record of a human worm is left as the game keeps
  // it.
  int SensibleKey(int w) {
    Worm& worm = game().worms[w];
    HumanSteering& mine = human_[w];
    const std::string heading = worm.heading;
    std::swap(worm.steerSteps, mine.steerSteps);
    std::swap(worm.wanderX, mine.wanderX);
    std::swap(worm.wanderY, mine.wanderY);
    std::swap(worm.wandering, mine.wandering);
    wired_->computer.SteerWorm(w);
    const int d = DirIndex(worm.heading);
    std::swap(worm.steerSteps, mine.steerSteps);
    std::swap(worm.wanderX, mine.wanderX);
    std::swap(worm.wanderY, mine.wanderY);
    std::swap(worm.wandering, mine.wandering);
    worm.heading = heading;
    return d >= 0 ? kWormKeys[w][d] : 0;
  }

  void Key(int key) {
    ++keys;
    game().OnKeyDown(key);
  }

  void PlayerInput() {
    Game& g = game();
    const std::string mode = g.settings.mode;
    if (mode == kModeDemo) {
      // The demo's mouse, and now and then a key that ends the demo.
      if (OneIn(12)) Click(false);
      if (OneIn(40)) Click(true);
      if (OneIn(4000)) Key(OneIn(2) ? kWormKeys[1][Below(4)] : Below(256));
    } else {
      for (int w = 1; w <= g.settings.wormCount; ++w) {
        if (g.worms[w].computerSteered || g.worms[w].lives <= 0) continue;
        if (OneIn(smartOneIn_)) {
          if (const int key = SensibleKey(w)) Key(key);
        }
        if (OneIn(randomOneIn_)) Key(kWormKeys[w][Below(4)]);
      }
      // Outside the demo the mouse must change nothing.
      if (OneIn(200)) Click(OneIn(2));
      // Any other key: swallowed, or a command.
      if (OneIn(500)) {
        int key = Below(256);
        if (key == vk::kF3 || key == vk::kF4) key = vk::kF1;  // the menu and the boss key end runs
        Key(key);
      }
      if (OneIn(6000)) Key(OneIn(2) ? vk::kSpace : vk::kPause);
      if (OneIn(40000)) Key(vk::kF2);
      // A lost single-player game: the player starts the next one after a while, unless the demo
      // takes over first (a key then ends the demo, and the next F2 starts a game).
      if (mode == kModeSingle && g.worms[1].lives <= 0) {
        if (gameOverKeyAt_ < 0) gameOverKeyAt_ = timers_.now + Below(16000);
        if (timers_.now >= gameOverKeyAt_) {
          gameOverKeyAt_ = -1;
          Key(vk::kF2);
        }
      }
    }
    if (OneIn(30000)) wired_->computer.SlimeyCommand();
  }

  void Click(bool right) {
    ++clicks;
    Game& g = game();
    const int x = Below(820) - 10, y = Below(580) - 10;
    const bool demo = g.settings.mode == kModeDemo;
    const auto grid = g.normalGrid;
    const Worm before = g.worms[1];
    wired_->computer.OnMouseDown(x, y, right);
    if (demo) {
      if (right && g.normalGrid != grid) gridTouched_ = true;
      return;
    }
    const Worm& after = g.worms[1];
    if (g.normalGrid != grid || after.wandering != before.wandering ||
        after.steerSteps != before.steerSteps || after.wanderX != before.wanderX ||
        after.wanderY != before.wanderY)
      throw Fault{"a click outside the demo changed the game (" + std::to_string(x) + ", " +
                  std::to_string(y) + ")"};
  }

  void Tally() {
    const Game& g = game();
    if (gateBefore_ == 0 && g.match.gateState > 0) ++gatesOpened;
    if (modeBefore_ != kModeDemo && g.settings.mode == kModeDemo) ++demos;
    if (stepNow_ && g.match.foodState == 2) ++insectSteps;
    for (int w = 1; w <= g.settings.wormCount; ++w) {
      longest = std::max(longest, g.worms[w].length);
      if (stepNow_ && g.worms[w].length == kMaxSegments) ++cappedSteps;
    }
    highestPass = std::max(highestPass, g.match.pass);
  }

  void Snapshot() {
    const Game& g = game();
    gateBefore_ = g.match.gateState;
    for (int w = 1; w <= 4; ++w) {
      const Worm& worm = g.worms[w];
      before_[w] = {worm.lives, worm.length, worm.growth, worm.score, worm.shield, worm.body};
    }
    modeBefore_ = g.settings.mode;
    wormCountBefore_ = g.settings.wormCount;
  }

  [[noreturn]] void Fail(int w, const std::string& what) {
    const Game& g = game();
    std::ostringstream out;
    out << what;
    if (w >= 1) {
      const Worm& worm = g.worms[w];
      out << "\n  worm " << w << ": lives " << worm.lives << ", length " << worm.length
          << ", growth " << worm.growth << ", shield " << worm.shield << ", score " << worm.score
          << ", wins " << worm.wins << ", heading \"" << worm.heading << "\", head ("
          << worm.body[1].x << ", " << worm.body[1].y << ")";
      const WormBefore& b = before_[w];
      out << "\n  before the event: lives " << b.lives << ", length " << b.length << ", growth "
          << b.growth << ", shield " << b.shield << ", score " << b.score;
    }
    out << "\n  game: mode " << g.settings.mode << ", arena " << g.settings.arenaSize << ", "
        << g.settings.wormCount << " worms, skill " << g.settings.skill << ", lives "
        << g.settings.lives << ", rounds " << g.settings.rounds << ", level " << g.match.levelIndex
        << ", round " << g.match.round << ", pass " << g.match.pass << ", gate "
        << g.match.gateState << ", food " << g.match.foodState << " at (" << g.match.foodX << ", "
        << g.match.foodY << ")";
    throw Fault{out.str()};
  }

  bool InNormalInner(Point p) const {
    return p.x % kCell == 0 && p.y % kCell == 0 && p.x >= kFirstInnerCol * kCell &&
           p.x <= kLastInnerCol * kCell && p.y >= kFirstInnerRow * kCell &&
           p.y <= kLastInnerRow * kCell;
  }
  // On the raster, on the board: the normal arena with its wall, or the large arena's field.
  bool OnBoard(Point p) const {
    if (p.x % kCell != 0 || p.y % kCell != 0) return false;
    if (game().IsLarge()) return p.x >= 0 && p.x <= kLargeLastX && p.y >= 0 && p.y <= kLargeLastY;
    return p.x >= 0 && p.x <= kWallRightCol * kCell && p.y >= 0 && p.y <= kWallBottomRow * kCell;
  }

  void CheckGrids() {
    const Game& g = game();
    for (int c = 0; c < kNormalCols; ++c)
      for (int r = 0; r < kNormalRows; ++r) {
        const int v = g.normalGrid[c][r];
        if (v < 0 || v > 9 || ((c == 0 || r == 0) && v != 0))
          Fail(0, "normal grid cell (" + std::to_string(c) + ", " + std::to_string(r) + ") holds " +
                      std::to_string(v));
      }
    for (int c = 0; c < kLargeCols; ++c)
      for (int r = 0; r < kLargeRows; ++r)
        if (g.largeGrid[c][r] < 0 || g.largeGrid[c][r] > 9)
          Fail(0, "large grid cell (" + std::to_string(c) + ", " + std::to_string(r) + ") holds " +
                      std::to_string(g.largeGrid[c][r]));
  }

  // Every invariant of the game's state; `acrossStep` adds the ones that compare a step's
  // outcome with the state before it (a step that started a level is not compared).
  void Check(bool acrossStep) {
    const Game& g = game();
    const GameSettings& s = g.settings;
    const MatchState& m = g.match;
    const bool large = g.IsLarge();
    const bool single = s.mode == kModeSingle || s.mode == kModeDemo;
    const bool vrakka = s.mode == kModeVrakka;
    const bool deathmatch = s.mode == kModeDeathmatch;

    // ---- Settings and match ----
    if (!single && !vrakka && !deathmatch) Fail(0, "mode \"" + s.mode + "\"");
    if (single != (s.wormCount == 1) || s.wormCount < 1 || s.wormCount > 4)
      Fail(0, std::to_string(s.wormCount) + " worms in mode " + s.mode);
    if (s.wormCount >= 3 && !large) Fail(0, "three or more worms in the normal arena");
    if (s.arenaSize != kind_.arena) Fail(0, "the arena changed during a session");
    if (m.levelIndex < 1 || m.levelIndex > s.levelCount)
      Fail(0, "level index " + std::to_string(m.levelIndex));
    if (m.pass < 1 || (!single && m.pass != 1) || (m.pass >= 5 && m.bonusMode >= 0))
      Fail(0, "pass " + std::to_string(m.pass) + " with bonus mode " + std::to_string(m.bonusMode));
    if (single ? m.round != 0 : (m.round < 1 || (deathmatch && m.round > 4)))
      Fail(0, "round " + std::to_string(m.round));
    if (m.gateState != 0 && (m.gateState < 2 || m.gateState > 40))
      Fail(0, "gate state " + std::to_string(m.gateState));
    if (vrakka && (m.gateState != 0 || m.foodState != 1)) Fail(0, "a gate or food in vrakka style");
    if (m.foodState < 0 || m.foodState > 2) Fail(0, "food state " + std::to_string(m.foodState));
    if (m.gateTurn < 0 || m.gateTurn > s.wormCount)
      Fail(0, "gate turn " + std::to_string(m.gateTurn));
    if (m.gateState > 0) CheckGate();
    // A lone worm's gate is open only while its total is 66: a death closes it, leaving ends the
    // level.
    if (single && m.gateState > 0 && g.worms[1].length + g.worms[1].growth != kGateTotal)
      Fail(1, "the gate is open for a lone worm without a total of 66");
    CheckFood();

    // ---- Worms ----
    int finished = 0;
    for (int w = 1; w <= 4; ++w) {
      const Worm& worm = g.worms[w];
      if (worm.number != w) Fail(w, "worm record " + std::to_string(w) + " has another number");
      if (w > s.wormCount) {
        if (worm.lives != 0) Fail(w, "a worm outside the game has lives");
        continue;
      }
      if (worm.lives < 0 && !single) ++finished;
      CheckWorm(w, single, vrakka, deathmatch);
      if (acrossStep && s.mode == modeBefore_ && s.wormCount == wormCountBefore_)
        CheckAcrossStep(w, single);
    }
    if (!single && finished != m.finishCount)
      Fail(0, std::to_string(finished) + " worms finished but the count says " +
                  std::to_string(m.finishCount));
    if (single && m.finishCount != 0) Fail(0, "a finish count in single player");
  }

  void CheckGate() {
    const Game& g = game();
    const auto& gc = g.match.gateCells;
    if (!g.IsLarge()) {
      const Cell a = gc[0], b = gc[1];
      const bool side = (a.col == kWallLeftCol || a.col == kWallRightCol) && b.col == a.col &&
                        b.row == a.row + 1 && a.row >= kFirstInnerRow && b.row <= kLastInnerRow;
      const bool topBottom = (a.row == kWallTopRow || a.row == kWallBottomRow) && b.row == a.row &&
                             b.col == a.col + 1 && a.col >= kFirstInnerCol &&
                             b.col <= kLastInnerCol;
      if (!side && !topBottom)
        Fail(0, "gate cells (" + std::to_string(a.col) + ", " + std::to_string(a.row) + ") (" +
                    std::to_string(b.col) + ", " + std::to_string(b.row) + ") not in the wall");
      return;
    }
    const Cell a = gc[0];
    bool block = a.col >= 0 && a.col <= kLargeLastCol - 1 && a.row >= 0 &&
                 a.row <= kLargeLastRow - 1 && gc[1] == Cell{a.col + 1, a.row} &&
                 gc[2] == Cell{a.col, a.row + 1} && gc[3] == Cell{a.col + 1, a.row + 1};
    bool open = false;
    for (const Cell& c : gc) open = open || g.largeGrid[c.col][c.row] < 1;
    if (!block || !open)
      Fail(0, "large gate block at (" + std::to_string(a.col) + ", " + std::to_string(a.row) +
                  ") is not a reachable 2 x 2 block");
  }

  void CheckFood() {
    const Game& g = game();
    const MatchState& m = g.match;
    const bool large = g.IsLarge();
    if (m.foodState == 0) {
      const int c = m.foodX / kCell, r = m.foodY / kCell;
      const bool inField = m.foodX % kCell == 0 && m.foodY % kCell == 0 && m.foodX >= 0 &&
                           m.foodY >= 0 &&
                           (large ? c <= kLargeLastCol && r <= kLargeLastRow
                                  : c >= kFirstInnerCol && c <= kLastInnerCol &&
                                        r >= kFirstInnerRow && r <= kLastInnerRow);
      if (!inField) Fail(0, "food off its field");
      if (!gridTouched_ && g.GridAt(c, r) >= 1) Fail(0, "food on a barrier");
      return;
    }
    if (m.foodState != 2) return;
    const Insect& in = m.insect;
    if (in.kind < kLadybug || in.kind > kFly || in.facing < 1 || in.facing > 8 || in.moveDir < -1 ||
        in.moveDir > 8 || in.frame > 1 || in.moveChance != kInsectKinds[in.kind].moveChance ||
        in.pace != kInsectKinds[in.kind].pace || in.wait < 1 || in.wait > in.pace * 10)
      Fail(0, "insect kind " + std::to_string(in.kind) + ", facing " + std::to_string(in.facing) +
                  ", walking " + std::to_string(in.moveDir) + ", wait " + std::to_string(in.wait));
    // It stands where it last stopped, or walks from there towards the neighbour cell it chose.
    constexpr int kX[9] = {0, 0, -1, -1, -1, 0, 1, 1, 1}, kY[9] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
    const int lastC = in.lastX / kCell, lastR = in.lastY / kCell;
    const bool lastOnRaster = in.lastX % kCell == 0 && in.lastY % kCell == 0 && in.lastX >= 0 &&
                              in.lastY >= 0 &&
                              (large ? lastC <= kLargeLastCol && lastR <= kLargeLastRow
                                     : lastC >= kFirstInnerCol && lastC <= kLastInnerCol &&
                                           lastR >= kFirstInnerRow && lastR <= kLastInnerRow);
    bool onPath = false;
    if (in.moveDir <= 0) {
      onPath = m.foodX == in.lastX && m.foodY == in.lastY;
    } else {
      const int tc = in.targetX / kCell, tr = in.targetY / kCell;
      const bool targetOk = in.targetX == in.lastX + kCell * kX[in.moveDir] &&
                            in.targetY == in.lastY + kCell * kY[in.moveDir] && tc >= 1 && tr >= 1 &&
                            (large ? tc <= kLargeLastCol - 1 && tr <= kLargeLastRow
                                   : tc <= kLastInnerCol && tr <= kLastInnerRow);
      for (int k = 0; k < 4 && targetOk; ++k)
        onPath = onPath || (m.foodX == in.lastX + 4 * k * kX[in.moveDir] &&
                            m.foodY == in.lastY + 4 * k * kY[in.moveDir]);
      if (!targetOk) onPath = false;
    }
    if (!lastOnRaster || !onPath)
      Fail(0, "insect at (" + std::to_string(m.foodX) + ", " + std::to_string(m.foodY) +
                  ") last stood at (" + std::to_string(in.lastX) + ", " + std::to_string(in.lastY) +
                  "), walking " + std::to_string(in.moveDir) + " to (" +
                  std::to_string(in.targetX) + ", " + std::to_string(in.targetY) + ")");
  }

  void CheckWorm(int w, bool single, bool vrakka, bool deathmatch) {
    const Game& g = game();
    const GameSettings& s = g.settings;
    const Worm& worm = g.worms[w];
    const bool large = g.IsLarge();
    const int total = worm.length + worm.growth;

    if (worm.length < 1 || worm.length > kMaxSegments) Fail(w, "length out of 1..300");
    if (worm.growth < 0) Fail(w, "negative growth");
    if (worm.shield < -11 || worm.shield > kSpawnShield) Fail(w, "shield out of -11..20");
    if (DirIndex(worm.heading) < 0) Fail(w, "heading is not a direction");

    // Lives: single player -1 (game over pending) to 3; head to head down to the finishing place
    // of the last of them, which only deathmatch has.
    const int lowest = single ? -1 : deathmatch ? -s.wormCount : 0;
    if (worm.lives < lowest || worm.lives > s.lives) Fail(w, "lives out of range");
    if (single && (worm.score < 0 || worm.wins != 0)) Fail(w, "single player score or wins");
    if (!single && (worm.wins < 0 || worm.wins > s.rounds + s.wormCount))
      Fail(w, "wins out of range");

    // Growth: six at respawn, six a meal below 66, six more through the gate; vrakka's six every
    // 80 steps are used up well before the next six come, and the body stops at its capacity.
    if (!vrakka) {
      const bool finishedWorm = !single && worm.lives < 0;
      if (total % kMealGrowth != 0 ||
          (finishedWorm ? total != kFinishTotal : total < 6 || total > kGateTotal))
        Fail(w, "length plus growth " + std::to_string(total));
    } else if (worm.growth > kMealGrowth ||
               (worm.length < kMaxSegments && total % kMealGrowth != 0)) {
      Fail(w, "vrakka growth " + std::to_string(worm.growth) + " at length " +
                  std::to_string(worm.length));
    }

    // The body: segments on the raster, on the board, each one cell from the next in the
    // direction it was laid in (across the edge in the large arena). A living worm is inside the
    // wall; a corpse may have its head in the wall, and the segments eaten off it lie off the
    // board.
    const bool alive = worm.lives >= 1;
    for (int i = 1; i <= worm.length; ++i) {
      const Point p = worm.body[i];
      if (DirIndex(worm.segmentDir[i]) < 0)
        Fail(w, "segment " + std::to_string(i) + " has no direction");
      const bool eaten = p == Point{kOffBoard, kOffBoard};
      if (eaten && !alive) continue;
      if (!OnBoard(p) || (alive && !large && !InNormalInner(p)))
        Fail(w, "segment " + std::to_string(i) + " at (" + std::to_string(p.x) + ", " +
                    std::to_string(p.y) + ")");
      if (i == worm.length) continue;
      const Point q = worm.body[i + 1];
      if (q == Point{kOffBoard, kOffBoard} && !alive) continue;
      const int d = DirIndex(worm.segmentDir[i]);
      int dx = p.x - q.x, dy = p.y - q.y;
      if (large) {
        const int width = kLargeLastX + kCell, height = kLargeLastY + kCell;
        dx = ((dx - kDx[d]) % width + width) % width;
        dy = ((dy - kDy[d]) % height + height) % height;
      } else {
        dx -= kDx[d];
        dy -= kDy[d];
      }
      if (dx != 0 || dy != 0)
        Fail(w, "segment " + std::to_string(i) + " is not one cell \"" + worm.segmentDir[i] +
                    "\" of segment " + std::to_string(i + 1));
    }

    // A living worm without its shield has survived its step: its head is on none of its other
    // segments and on no barrier. In the large arena the checks look at the head before it comes
    // round the edge, so a head that has just wrapped may stand on either for this one step.
    if (alive && worm.shield <= 0 && stepNow_) {
      const Point h = worm.body[1], was = before_[w].body[1];
      const bool wrapped =
          large && (std::abs(h.x - was.x) > kCell || std::abs(h.y - was.y) > kCell);
      if (!wrapped) {
        for (int i = 2; i <= worm.length; ++i)
          if (worm.body[i] == h) Fail(w, "a living worm's head on its own body");
        if (g.CellOf(h.x, h.y) >= 1) Fail(w, "a living worm's head on a barrier");
      }
    }
  }

  void CheckAcrossStep(int w, bool single) {
    const Worm& worm = game().worms[w];
    const WormBefore& b = before_[w];
    if (b.lives <= 0) {
      // Out of play: it does not move; only segments eaten off its corpse go.
      if (worm.lives != b.lives || worm.length != b.length)
        Fail(w, "a worm out of play changed its lives or length");
      for (int i = 1; i <= worm.length; ++i)
        if (!(worm.body[i] == b.body[i]) && !(worm.body[i] == Point{kOffBoard, kOffBoard}))
          Fail(w, "a worm out of play moved");
      return;
    }
    if (worm.lives == b.lives) {
      // No death: one step, one segment more while growth was due (or a meal came), and the
      // total grows by a meal or the gate at most.
      const int grew = worm.length - b.length;
      const int added = worm.length + worm.growth - b.length - b.growth;
      const bool capped = b.length == kMaxSegments;
      if (grew < 0 || grew > 1 || (b.growth > 0 && !capped && grew != 1) || (capped && grew != 0))
        Fail(w, "grew by " + std::to_string(grew));
      if (capped ? added != -1 && added != kMealGrowth - 1 && !(b.growth == 0 && added % 6 == 0)
                 : added != 0 && added != kMealGrowth)
        Fail(w, "length plus growth changed by " + std::to_string(added));
      const int shield = b.shield > -11 ? b.shield - 1 : b.shield;
      if (worm.shield != shield) Fail(w, "shield went from " + std::to_string(b.shield));
    } else if (worm.lives > 0) {
      // Died and came back: a fresh worm, at most one step old.
      if (worm.lives > b.lives || worm.length > 2 || worm.shield < kSpawnShield - 1)
        Fail(w, "a respawned worm is not fresh");
    }
    const int gained = worm.score - b.score;
    if (single ? gained < 0 || gained > kFly : gained < -30 || gained > 30)
      Fail(w, "score changed by " + std::to_string(gained) + " in one step");
  }

  struct HumanSteering {
    int32_t steerSteps = 0, wanderX = 0, wanderY = 0;
    uint8_t wandering = 0;
  };

  uint32_t rng_;
  long session_;
  // Whether the player wins the About box's hidden game after two rounds of the match kinds: the
  // bonus mode, and single-player games from pass 5 on, for the rest of the run. Odd seeds do.
  bool bonusWon_;
  CountingScreen screen_;
  NullSound sound_;
  SoakUi ui_;
  VirtualTimers timers_;
  SoakSystem system_;
  CRandom random_;
  SoakHooks hooks_;
  std::unique_ptr<WiredGame> wired_;

  Kind kind_{};
  long sessionCount_ = 0, sessionEnd_ = 0;
  int smartOneIn_ = 2, randomOneIn_ = 20;
  int64_t gameOverKeyAt_ = -1;
  bool gridTouched_ = false;
  bool stepNow_ = false;
  std::array<WormBefore, 5> before_{};
  std::string modeBefore_;
  int wormCountBefore_ = 0;
  int gateBefore_ = 0;
  std::array<HumanSteering, 5> human_{};
};

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "data";
  const long steps = argc > 2 ? std::atol(argv[2]) : 1000000;
  const uint32_t seed = argc > 3 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 1;
  const long session = argc > 4 ? std::max(1L, std::atol(argv[4])) : 8000;
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "soak: cannot enter the game folder \"%s\"\n", folder.c_str());
    return 2;
  }
  CheckedVectorExit() = [](int code) { throw ProcessExit{code}; };

  const auto start = std::chrono::steady_clock::now();
  auto soak = std::make_unique<Soak>(seed, session);
  int faults = 0;
  try {
    soak->Run(steps);
  } catch (const Fault& f) {
    faults = 1;
    std::printf("FAULT at step %ld (seed %u): %s\n", soak->Step(), seed, f.what.c_str());
    std::printf("replay: soak GAME_FOLDER %ld %u %ld\n", soak->Step(), seed, session);
  } catch (const ProcessExit& e) {
    faults = 1;
    std::printf("FAULT at step %ld (seed %u): the game ended the program with code %d\n",
                soak->Step(), seed, e.code);
    std::printf("replay: soak GAME_FOLDER %ld %u %ld\n", soak->Step(), seed, session);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const SoakHooks& h = soak->hooks();
  std::printf(
      "soak: gates opened %ld, demos started %ld, steps with an insect %ld, longest worm %d, "
      "worm-steps at 300 segments %ld, highest pass %d\n",
      soak->gatesOpened, soak->demos, soak->insectSteps, soak->longest, soak->cappedSteps,
      soak->highestPass);
  std::printf(
      "soak: seed %u, %ld steps, %ld clock ticks, %ld sessions, %ld level starts, %ld keys, %ld "
      "clicks, %ld countdowns, %ld fatalities, %ld boards, %ld pauses, %.1f s, %d faults\n",
      seed, soak->steps, soak->ticks, soak->sessions, soak->levelStarts, soak->keys, soak->clicks,
      h.countdowns, h.fatalities, h.boards, h.pauses, seconds, faults);
  return faults ? 1 : 0;
}
