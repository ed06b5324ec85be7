// Records the games the test suite plays back (tests/replays/): single player on each skill
// through a level finish and a death, a four-worm match on the large arena with insects and the
// gate, a custom level sequence, and a network match recorded on one of its machines. The human
// worms are steered by keys that a small path finder presses; the computer worms by the game.
//   make_replays DATA_FOLDER OUT_FOLDER
#include <array>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/net/LevelTexts.h"
#include "game/replay/Recorder.h"
#include "game/shell/HeadlessNetMachine.h"
#include "game/shell/HeadlessReplay.h"
#include "game/sim/LevelFiles.h"
#include "platform/FileLayer.h"
#include "platform/KeyCodes.h"
#include "platform/LoopbackTransport.h"

using namespace gv;
using namespace gv::replay;

namespace {

std::string g_data;

constexpr int kKeys[5][4] = {{0, 0, 0, 0},
                             {vk::kLeft, vk::kRight, vk::kUp, vk::kDown},
                             {vk::kA, vk::kD, vk::kW, vk::kS},
                             {vk::kNum4, vk::kNum6, vk::kNum8, vk::kNum2},
                             {vk::kJ, vk::kL, vk::kI, vk::kK}};
constexpr int kDx[4] = {-1, 1, 0, 0}, kDy[4] = {0, 0, -1, 1};
const char* const kDirs[4] = {kDirLeft, kDirRight, kDirUp, kDirDown};

// The direction (0..3) of worm w's next step toward its food or the open gate by the shortest
// free way, or -1 when there is none.
int PathStep(const Game& g, int w) {
  const bool large = g.IsLarge();
  const int cols = large ? kLargeCols : kNormalCols, rows = large ? kLargeLastRow + 1 : 29;
  std::vector<int> blocked(cols * rows, 0), target(cols * rows, 0);
  auto inside = [&](int c, int r) { return c >= 0 && r >= 0 && c < cols && r < rows; };
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) {
      const bool wall = !large && (c == 0 || r == 0 || c >= 39 || r >= 28);
      blocked[c * rows + r] = wall || g.GridAt(c, r) != 0;
    }
  for (int o = 1; o <= g.settings.wormCount; ++o) {
    const Worm& worm = g.worms[o];
    if (worm.lives < 0) continue;
    for (int i = 1; i <= worm.length; ++i) {
      const int c = worm.body[i].x / kCell, r = worm.body[i].y / kCell;
      if (worm.body[i].x >= 0 && worm.body[i].y >= 0 && inside(c, r)) blocked[c * rows + r] = 1;
    }
  }
  const Worm& me = g.worms[w];
  const bool toGate = g.match.gateState > 0 && me.length + me.growth == kGateTotal;
  if (toGate) {
    for (int k = 0; k < (large ? 4 : 2); ++k) {
      const Cell cell = g.match.gateCells[k];
      if (inside(cell.col, cell.row)) {
        target[cell.col * rows + cell.row] = 1;
        blocked[cell.col * rows + cell.row] = 0;
      }
    }
  } else if (g.match.foodState != kFoodPlaceNew && g.match.foodX >= 0 &&
             g.match.foodX % kCell == 0 && g.match.foodY % kCell == 0) {
    const int c = g.match.foodX / kCell, r = g.match.foodY / kCell;
    if (inside(c, r)) target[c * rows + r] = 1;
  }
  const int hc = me.body[1].x / kCell, hr = me.body[1].y / kCell;
  if (!inside(hc, hr)) return -1;
  // Breadth first from the head; each cell remembers the first step that led to it.
  std::vector<int> first(cols * rows, -2);
  std::deque<std::pair<int, int>> queue;
  first[hc * rows + hr] = -1;
  queue.emplace_back(hc, hr);
  int fallback = -1;
  while (!queue.empty()) {
    const auto [c, r] = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      int nc = c + kDx[d], nr = r + kDy[d];
      if (large) nc = (nc + cols) % cols, nr = (nr + rows) % rows;
      if (!inside(nc, nr) || blocked[nc * rows + nr] || first[nc * rows + nr] != -2) continue;
      const int step = first[c * rows + r] == -1 ? d : first[c * rows + r];
      first[nc * rows + nr] = step;
      if (fallback < 0) fallback = step;
      if (target[nc * rows + nr]) return step;
      queue.emplace_back(nc, nr);
    }
  }
  return fallback;
}

// Presses worm w's key toward `d` unless it already heads that way.
void Steer(Game& g, int w, int d) {
  if (d < 0 || g.worms[w].heading == kDirs[d]) return;
  g.OnKeyDown(kKeys[w][d]);
}

bool Shipped(const std::string& name, const std::string& text) {
  std::string shipped;
  return ReadRegularTextFile(g_data + "levels/" + name + ".gor", 64 * 1024, shipped) ==
             LimitedRead::Ok &&
         shipped == text;
}

bool Write(const std::string& path, const Replay& replay) {
  if (replay.info.steps == 0) {
    std::fprintf(stderr, "%s: no game recorded\n", path.c_str());
    return false;
  }
  const std::string bytes = EncodeReplay(replay, Shipped);
  // Every recorded game must play back as recorded before it is kept.
  Replay back;
  std::string error;
  if (!DecodeReplay(bytes, back, error,
                    [](const std::string& n, uint64_t h) { return ShippedLevel(g_data, n, h); })) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  const PlaybackResult played = PlayHeadless(back);
  if (played.state != ReplayPlayer::State::kEnded) {
    std::fprintf(stderr, "%s does not play back: %s\n", path.c_str(), played.error.c_str());
    return false;
  }
  const FileWrite w = ReplaceOwned(path, bytes, 0644);
  if (!w.ok) std::fprintf(stderr, "%s: %s\n", path.c_str(), w.reason.c_str());
  std::printf("%s: %u steps, %zu bytes\n", path.c_str(), back.info.steps, bytes.size());
  return w.ok;
}

// A single-player game at `skill`: a level finished, then a death; on "hard" every life is lost.
Replay SinglePlayer(const std::string& skill, bool custom = false) {
  HeadlessGame h;
  Game& g = h.game();
  std::vector<Replay> done;
  Recorder recorder(g, [&](Replay&& r) { done.push_back(std::move(r)); });
  g.platform.random.Seed(skill == kSkillEasy ? 11 : skill == kSkillNormal ? 22 : 33);
  GameSettings& s = g.settings;
  s.skill = skill;
  s.arenaSize = kArenaNormal;
  s.mode = kModeSingle;
  s.wormCount = 1;
  s.wormNames[1] = "Pathfinder";
  g.worms[1].name = "Pathfinder";
  if (custom) {
    // Two levels of the tool's own, played from memory: a cross of barriers and a box of them.
    std::map<std::string, std::string> texts;
    for (const char* name : {"crossroads", "boxes"}) {
      std::string text = "normal\n";
      for (int c = 1; c <= 39; ++c)
        for (int r = 1; r <= 29; ++r) {
          const bool cross = std::string(name) == "crossroads"
                                 ? ((c == 20 && r > 8 && r < 20) || (r == 14 && c > 12 && c < 28))
                                 : ((c % 10 == 5 && r % 8 == 4) || (c % 10 == 6 && r % 8 == 4));
          text += cross ? "2 " : "0 ";
        }
      texts[name] = text + "\n";
    }
    g.levelSource = std::make_shared<LevelTextSource>(texts);
    s.levelSequence = kSequenceCustom;
    s.levelCount = 2;
    s.levels.Resize(3);
    s.levels[1] = "crossroads";
    s.levels[2] = "boxes";
  } else {
    g.levelSource = std::make_shared<LevelFolder>(g_data);
    UseStandardLevels(s);
  }
  g.NewGame();
  bool finished = false, died = false, over = false;
  int after = 0;
  const int lives = g.worms[1].lives;
  for (int n = 0; n < 200000 && done.empty(); ++n) {
    if (g.match.levelIndex >= 2) finished = true;
    if (g.worms[1].lives < lives) died = true;
    if (g.worms[1].lives <= 0) over = true;
    const bool crash = finished && (!died || skill == kSkillHard) && g.worms[1].shield <= 0;
    if (g.worms[1].lives > 0 && !crash) Steer(g, 1, PathStep(g, 1));
    if (finished && died && skill != kSkillHard && ++after > 300) g.OnKeyDown(vk::kF3);
    h.Tick();
  }
  if (done.empty()) recorder.Finish();
  if (!finished || !died || (skill == kSkillHard && !over)) {
    std::fprintf(stderr, "the %s game did not finish a level and die\n", skill.c_str());
    return {};
  }
  std::printf("%s%s: %d levels started, lives %d, score %d\n", custom ? "custom " : "",
              skill.c_str(), g.match.levelIndex, g.worms[1].lives, g.worms[1].score);
  return done.empty() ? Replay{} : std::move(done.front());
}

// Four worms on the large arena, the green one by keys, until a gate has opened and an insect come.
Replay LargeMatch() {
  HeadlessGame h;
  Game& g = h.game();
  std::vector<Replay> done;
  Recorder recorder(g, [&](Replay&& r) { done.push_back(std::move(r)); });
  g.platform.random.Seed(44);
  GameSettings& s = g.settings;
  s.skill = kSkillNormal;
  s.arenaSize = kArenaLarge;
  s.mode = kModeDeathmatch;
  s.wormCount = 4;
  s.lives = 3;
  s.rounds = 2;
  s.wormNames = {"", "Keys", "Cpu Orange", "Cpu Blue", "Cpu Red"};
  for (int w = 1; w <= 4; ++w) {
    s.computer[w] = w > 1;
    g.worms[w].computerSteered = w > 1;
    g.worms[w].name = s.wormNames[w];
  }
  g.levelSource = std::make_shared<LevelFolder>(g_data);
  UseLargeLevels(s);
  g.NewGame();
  bool gate = false, insect = false;
  int after = 0;
  for (int n = 0; n < 200000 && done.empty(); ++n) {
    gate = gate || g.match.gateState > 0;
    insect = insect || g.match.foodState == kFoodInsect;
    if (g.worms[1].lives > 0) Steer(g, 1, PathStep(g, 1));
    if (gate && insect && ++after > 400) g.OnKeyDown(vk::kF3);
    h.Tick();
  }
  if (done.empty()) recorder.Finish();
  if (!gate || !insect) {
    std::fprintf(stderr, "the match saw no gate or no insect\n");
    return {};
  }
  return done.empty() ? Replay{} : std::move(done.front());
}

// A network match of two machines over the in-memory network, recorded by the client.
Replay NetworkMatch() {
  int64_t now = 0;
  LoopbackNetwork network;
  LoopbackTransport hostLink(network, "host"), clientLink(network, "client");
  net::HeadlessNetMachine host(hostLink, [&] { return now; }),
      client(clientLink, [&] { return now; });
  std::vector<Replay> done;
  Recorder recorder(client.game(), [&](Replay&& r) { done.push_back(std::move(r)); });
  recorder.kind = "network";
  GameSettings s;
  s.skill = kSkillNormal;
  s.arenaSize = kArenaNormal;
  s.mode = kModeVrakka;
  s.wormCount = 3;
  s.lives = 2;
  s.rounds = 1;
  s.wormNames = {"", "Hostess", "Guest", "Cpu Blue", ""};
  s.computer = {0, 0, 0, 1, 0};
  UseStandardLevels(s);
  std::map<std::string, std::string> texts;
  std::string error;
  if (!net::CollectLevelTexts(s, g_data, texts, error) || !host.session.Host(9, s, texts, error) ||
      !client.session.Join("host:9", 9, "Guest", error)) {
    std::fprintf(stderr, "network match: %s\n", error.c_str());
    return {};
  }
  for (int i = 0; i < 20000 && !host.session.CanStart(); ++i, ++now) {
    host.session.Pump();
    client.session.Pump();
  }
  if (!host.session.StartMatch(55)) return {};
  bool begun[2] = {false, false};
  uint32_t seedKeys = 7;
  for (int i = 0; i < 400000 && client.match.FramesRun() < 3000; ++i, ++now) {
    int k = 0;
    for (net::HeadlessNetMachine* m : {&host, &client}) {
      m->session.Pump();
      if (!begun[k] && m->session.phase() == net::NetSession::Phase::Playing) {
        m->match.Begin();
        begun[k] = true;
      }
      if (begun[k] && m->match.RunFrame()) {
        seedKeys = seedKeys * 1103515245u + 12345u;
        const int w = m->session.LocalSlot();
        const int d = PathStep(m->game(), w);
        if ((seedKeys >> 16) % 3 == 0 && d >= 0 && m->game().worms[w].heading != kDirs[d])
          m->session.QueueLocalDir(static_cast<net::Dir>(d + 1));
      }
      ++k;
    }
  }
  recorder.Finish();
  return done.empty() ? Replay{} : std::move(done.front());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_replays DATA_FOLDER OUT_FOLDER\n");
    return 2;
  }
  g_data = std::string(argv[1]) + "/";
  const std::string out = std::string(argv[2]) + "/";
  bool ok = true;
  for (const char* skill : {kSkillEasy, kSkillNormal, kSkillHard})
    ok = Write(out + "single-" + skill + ".gvr", SinglePlayer(skill)) && ok;
  ok = Write(out + "match-large.gvr", LargeMatch()) && ok;
  ok = Write(out + "custom-sequence.gvr", SinglePlayer(kSkillNormal, true)) && ok;
  ok = Write(out + "network.gvr", NetworkMatch()) && ok;
  return ok ? 0 : 1;
}
