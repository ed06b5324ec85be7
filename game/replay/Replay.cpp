// The replay file: its codec, its bounded reader, and the start every replay shares.
#include "game/replay/Replay.h"

#include "game/net/NetMessages.h"
#include "game/net/StateHash.h"
#include "game/sim/LevelFiles.h"
#include "platform/CommandLine.h"

namespace gv::replay {

namespace {

constexpr char kMagic[] = "GVREPLAY";
constexpr uint8_t kFormat = 1;
// A door's byte: its number in the low five bits, 0x40 when it closes, 0x20 when its value is 0
// (and left out). 0x80 starts a run of plain steps; the commonest doors with nothing inside have a
// byte of their own: a key (its code in the next byte) and a clock tick.
constexpr uint8_t kLeaveBit = 0x40, kZeroBit = 0x20, kStepsOp = 0x80, kPlainKeyOp = 0x81,
                  kPlainClockOp = 0x82;

bool IsTerminal(Door d) { return d == Door::kMainMenu || d == Door::kBossKey || d == Door::kExit; }

class Writer {
 public:
  std::string out;
  void U8(int v) { out.push_back(static_cast<char>(v & 0xff)); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<int>(v >> (8 * i)));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<int>(v >> (8 * i)));
  }
  void Str(const std::string& s) {
    U8(static_cast<int>(std::min<size_t>(s.size(), 255)));
    out.append(s, 0, std::min<size_t>(s.size(), 255));
  }
  void Var(uint64_t v) {
    while (v >= 0x80) {
      U8(static_cast<int>(v | 0x80));
      v >>= 7;
    }
    U8(static_cast<int>(v));
  }
  void ZigZag(int32_t v) {
    Var((static_cast<uint64_t>(static_cast<uint32_t>(v)) << 1) ^
        (v < 0 ? 0xffffffffffffffffull : 0));
  }
};

class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  bool ok = true;
  std::string error;
  bool Fail(const std::string& why) {
    if (ok) error = why;
    ok = false;
    return false;
  }
  size_t Left() const { return in_.size() - pos_; }
  uint8_t U8() {
    if (pos_ >= in_.size()) {
      Fail("the file ends too early");
      return 0;
    }
    return static_cast<uint8_t>(in_[pos_++]);
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(U8()) << (8 * i);
    return v;
  }
  std::string Bytes(size_t n) {
    if (n > Left()) {
      Fail("the file ends too early");
      return {};
    }
    std::string s = in_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  std::string Str(size_t max, const char* what) {
    const size_t n = U8();
    if (n > max) Fail(std::string(what) + " is too long");
    return Bytes(n);
  }
  // A number in `lo`..`hi`, or a failure naming it.
  int32_t Int(int32_t lo, int32_t hi, const char* what) {
    const int32_t v = I32();
    if (ok && (v < lo || v > hi)) Fail(std::string(what) + " is out of range");
    return v;
  }
  uint64_t Var() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = U8();
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail("a number in the steps is too long");
    return 0;
  }
  int64_t ZigZag() {
    const uint64_t v = Var();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }

 private:
  const std::string& in_;
  size_t pos_ = 0;
};

std::string OneOf(Reader& r, std::initializer_list<const char*> words, const char* what) {
  std::string s = r.Str(16, what);
  for (const char* w : words)
    if (s == w) return s;
  r.Fail(std::string(what) + " \"" + s + "\" is unknown");
  return s;
}

// The range each door's argument and answer may take.
bool ValueFits(Door d, bool enter, int64_t v) {
  switch (d) {
    case Door::kKey:
      return !enter || (v >= 0 && v <= 0xffff);
    case Door::kTimer:
      return !enter || (v >= 1 && v <= 3);
    case Door::kComputer:
      return !enter || (v >= 1 && v <= 4);
    case Door::kCountdown:
      return enter ? (v >= 0 && v <= 1'000'000) : (v == 0 || v == 1);
    case Door::kMessageBox:
      return v >= 0 && v <= 3;
    default:
      return v == 0;
  }
}

}  // namespace

bool IsStandardLevelName(const std::string& name) {
  for (int i = 1; i <= kStandardLevels; ++i)
    if (name == "lev" + std::to_string(i)) return true;
  for (int i = 1; i <= kLargeLevels; ++i)
    if (name == "dm" + std::to_string(i)) return true;
  return false;
}

uint64_t TextHash(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (char c : text) {
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

uint32_t ReplayHash(const Game& game) {
  static const net::LockstepTimers kNoClock;
  const uint64_t h = net::StateHash(game, game.platform.random.State(), kNoClock);
  return static_cast<uint32_t>(h ^ (h >> 32));
}

ReplayStart CaptureStart(const Game& game) {
  ReplayStart s;
  s.settings = game.settings;
  s.seed = game.platform.random.State();
  s.pass = game.match.pass;
  s.bonusMode = game.match.bonusMode;
  s.hours = game.match.hours;
  s.minutes = game.match.minutes;
  s.seconds = game.match.seconds;
  s.bannerStep = game.match.bannerStep;
  s.gameOverCountdown = game.gameOverCountdown;
  s.cheeseX = game.cheeseX;
  s.cheeseY = game.cheeseY;
  for (int w = 1; w <= 4; ++w) {
    s.computerSteered[w] = game.worms[w].computerSteered ? 1 : 0;
    s.wormName[w] = game.worms[w].name;
  }
  return s;
}

void ApplyStart(Game& game, const ReplayStart& s) {
  game.settings = s.settings;
  for (auto& column : game.normalGrid) column.fill(0);
  for (auto& column : game.largeGrid) column.fill(0);
  game.match = MatchState{};
  game.match.pass = s.pass;
  game.match.bonusMode = s.bonusMode;
  game.match.hours = s.hours;
  game.match.minutes = s.minutes;
  game.match.seconds = s.seconds;
  game.match.bannerStep = s.bannerStep;
  game.gameOverCountdown = s.gameOverCountdown;
  game.cheeseX = s.cheeseX;
  game.cheeseY = s.cheeseY;
  for (int w = 1; w <= 4; ++w) {
    Worm fresh;
    fresh.sprites = game.worms[w].sprites;
    fresh.name = s.wormName[w];
    fresh.number = w;
    fresh.computerSteered = s.computerSteered[w];
    game.worms[w] = fresh;
  }
  game.platform.random.Seed(s.seed);
}

std::string EncodeReplay(
    const Replay& replay,
    const std::function<bool(const std::string&, const std::string&)>& shipped) {
  Writer w;
  w.out.append(kMagic, 8);
  w.U8(kFormat);
  const ReplayInfo& info = replay.info;
  w.Str(info.version);
  w.U64(static_cast<uint64_t>(info.date));
  w.Str(info.kind);
  const ReplayStart& st = replay.start;
  const GameSettings& s = st.settings;
  w.Str(s.skill);
  w.Str(s.arenaSize);
  w.Str(s.levelSequence);
  w.Str(s.mode);
  w.I32(s.wormCount);
  w.I32(s.lives);
  w.I32(s.rounds);
  w.I32(s.levelCount);
  for (int i = 1; i <= s.levelCount; ++i) w.Str(s.levels[i]);
  for (int k = 1; k <= 4; ++k) {
    w.Str(s.wormNames[k]);
    w.I32(s.computer[k]);
  }
  w.U32(st.seed);
  for (int v : {st.pass, st.bonusMode, st.hours, st.minutes, st.seconds, st.bannerStep,
                st.gameOverCountdown, st.cheeseX, st.cheeseY})
    w.I32(v);
  for (int k = 1; k <= 4; ++k) {
    w.I32(st.computerSteered[k]);
    w.Str(st.wormName[k]);
  }
  for (int k = 1; k <= 4; ++k) w.I32(info.scores[k]);
  w.U32(info.steps);

  w.U32(static_cast<uint32_t>(replay.levels.size()));
  for (const auto& [name, level] : replay.levels) {
    w.Str(name);
    const bool byHash = IsStandardLevelName(name) && shipped && shipped(name, level.text);
    w.U8(byHash ? 1 : 0);
    if (byHash) {
      w.U64(TextHash(level.text));
    } else {
      w.U32(static_cast<uint32_t>(level.text.size()));
      w.out += level.text;
    }
  }

  Writer events;
  const std::vector<Event>& ev = replay.events;
  for (size_t i = 0; i < ev.size(); ++i) {
    const Event& e = ev[i];
    const bool closesNext = i + 1 < ev.size() && e.op == Event::kEnter &&
                            ev[i + 1].op == Event::kLeave && ev[i + 1].door == e.door &&
                            ev[i + 1].value == 0;
    if (closesNext && e.door == Door::kKey && e.value >= 0 && e.value <= 0xff) {
      events.U8(kPlainKeyOp);
      events.U8(e.value);
      ++i;
    } else if (closesNext && e.door == Door::kTimer && e.value == Game::kClockTimer) {
      events.U8(kPlainClockOp);
      ++i;
    } else if (e.op == Event::kSteps) {
      events.U8(kStepsOp);
      events.Var(e.count);
    } else {
      events.U8(static_cast<int>(e.door) | (e.op == Event::kLeave ? kLeaveBit : 0) |
                (e.value == 0 ? kZeroBit : 0));
      if (e.value != 0) events.ZigZag(e.value);
    }
  }
  w.U32(static_cast<uint32_t>(events.out.size()));
  w.out += events.out;
  w.U32(static_cast<uint32_t>(replay.hashes.size()));
  for (uint32_t h : replay.hashes) w.U32(h);
  return w.out;
}

bool DecodeReplay(
    const std::string& bytes, Replay& out, std::string& error,
    const std::function<std::optional<std::string>(const std::string&, uint64_t)>& findStandard) {
  out = Replay{};
  if (bytes.size() > kMaxReplayBytes) {
    error = "The file is too large for a replay (at most 8 MB).";
    return false;
  }
  if (bytes.size() < 9 || bytes.compare(0, 8, kMagic, 8) != 0) {
    error = "The file is not a Gorlids Vrakka replay.";
    return false;
  }
  Reader r(bytes);
  r.Bytes(8);
  if (r.U8() != kFormat) {
    error = "The replay is of a kind this version cannot read.";
    return false;
  }
  ReplayInfo& info = out.info;
  info.version = r.Str(16, "the version");
  info.date = static_cast<int64_t>(r.U64());
  info.kind = OneOf(r, {"single", "match", "network", "practice"}, "the kind of game");
  ReplayStart& st = out.start;
  GameSettings& s = st.settings;
  s.skill = OneOf(r, {kSkillEasy, kSkillNormal, kSkillHard}, "the skill");
  s.arenaSize = OneOf(r, {kArenaNormal, kArenaLarge}, "the arena");
  s.levelSequence = OneOf(r, {kSequenceOriginal, kSequenceCustom}, "the level sequence");
  s.mode = OneOf(r, {kModeSingle, kModeDemo, kModeDeathmatch, kModeVrakka}, "the style");
  s.wormCount = r.Int(1, 4, "the number of worms");
  s.lives = r.Int(0, 99, "the lives");
  s.rounds = r.Int(0, 99, "the rounds");
  s.levelCount = r.Int(1, kMaxLevels, "the number of levels");
  if (!r.ok) {
    error = "The replay is damaged: " + r.error + ".";
    return false;
  }
  s.levels.Resize(s.levelCount + 1);
  for (int i = 1; i <= s.levelCount && r.ok; ++i) {
    s.levels[i] = r.Str(net::kMaxLevelNameBytes, "a level name");
    if (!StaysInLevelsFolder(s.levels[i])) r.Fail("a level name leads out of the levels folder");
  }
  for (int k = 1; k <= 4; ++k) {
    s.wormNames[k] = r.Str(kMaxNameBytes, "a worm's name");
    s.computer[k] = r.Int(0, 1, "a worm's steering");
  }
  st.seed = r.U32();
  st.pass = r.Int(1, 1'000'000, "the pass");
  st.bonusMode = r.Int(-1'000'000, 1'000'000, "the bonus mode");
  st.hours = r.Int(0, 1'000'000, "the play clock");
  st.minutes = r.Int(0, 59, "the play clock");
  st.seconds = r.Int(0, 59, "the play clock");
  st.bannerStep = r.Int(0, 10, "the title bar's step");
  st.gameOverCountdown = r.Int(0, Game::kDemoDelay, "the demo countdown");
  st.cheeseX = r.Int(-100'000, 100'000, "the cheese");
  st.cheeseY = r.Int(-100'000, 100'000, "the cheese");
  for (int k = 1; k <= 4; ++k) {
    st.computerSteered[k] = r.Int(0, 1, "a worm's steering");
    st.wormName[k] = r.Str(kMaxNameBytes, "a worm's name");
  }
  for (int k = 1; k <= 4; ++k) info.scores[k] = r.Int(-1'000'000, 1'000'000, "a score");
  info.steps = r.U32();
  if (r.ok && info.steps > kMaxSteps) r.Fail("the game is too long");

  const uint32_t levelFiles = r.U32();
  if (r.ok && levelFiles > static_cast<uint32_t>(kMaxLevelFiles))
    r.Fail("it holds too many levels");
  for (uint32_t i = 0; i < levelFiles && r.ok; ++i) {
    const std::string name = r.Str(net::kMaxLevelNameBytes, "a level name");
    LevelEntry level;
    level.standard = r.U8() == 1;
    if (level.standard) {
      level.hash = r.U64();
      if (!r.ok) break;
      if (!IsStandardLevelName(name)) {
        r.Fail("level \"" + name + "\" is no standard level");
        break;
      }
      std::optional<std::string> text =
          findStandard ? findStandard(name, level.hash) : std::nullopt;
      if (!text) {
        error = "The replay plays the standard level \"" + name +
                "\" as another version of the game ships it, which is not here.";
        return false;
      }
      level.text = std::move(*text);
    } else {
      const uint32_t size = r.U32();
      if (r.ok && size > kMaxLevelFileBytes) r.Fail("level \"" + name + "\" is too large");
      level.text = r.Bytes(size);
      level.hash = TextHash(level.text);
    }
    if (!r.ok) break;
    // Read as the level reader reads a level file: it must be an arena of the game's size.
    if (ParseLevelText(level.text, kLargeCols * kLargeRows).arenaWord != s.arenaSize)
      r.Fail("level \"" + name + "\" is not a " + s.arenaSize + " arena");
    else if (!out.levels.emplace(name, std::move(level)).second)
      r.Fail("level \"" + name + "\" comes twice");
  }
  for (int i = 1; i <= s.levelCount && r.ok; ++i)
    if (!out.levels.count(s.levels[i])) r.Fail("level \"" + s.levels[i] + "\" is missing");

  const uint32_t eventBytes = r.U32();
  if (r.ok && eventBytes > r.Left()) r.Fail("the file ends too early");
  if (r.ok) {
    const std::string stream = r.Bytes(eventBytes);
    Reader e(stream);
    std::vector<Door> open;
    uint64_t steps = 0;
    bool ended = false;
    while (e.ok && e.Left() > 0) {
      if (ended) {
        e.Fail("the steps go on after the game was left");
        break;
      }
      const uint8_t op = e.U8();
      Event ev;
      if (op == kPlainKeyOp || op == kPlainClockOp) {
        // A door opened and closed with nothing inside.
        ev.op = Event::kEnter;
        ev.door = op == kPlainKeyOp ? Door::kKey : Door::kTimer;
        ev.value =
            op == kPlainKeyOp ? static_cast<int>(e.U8()) : static_cast<int>(Game::kClockTimer);
        if (!e.ok) break;
        out.events.push_back(ev);
        ev.op = Event::kLeave;
        ev.value = 0;
        if (open.empty() && ev.door == Door::kTimer) ++steps;
      } else if (op == kStepsOp) {
        const uint64_t n = e.Var();
        if (!e.ok) break;
        if (n == 0 || n > kMaxSteps) {
          e.Fail("a run of steps is out of range");
          break;
        }
        ev.op = Event::kSteps;
        ev.door = Door::kTimer;
        ev.value = 1;
        ev.count = static_cast<uint32_t>(n);
        if (open.empty()) steps += n;
      } else {
        const int door = op & ~(kLeaveBit | kZeroBit);
        const bool leave = (op & kLeaveBit) != 0;
        if (door < 1 || door > kLastDoor || (op & kStepsOp)) {
          e.Fail("an unknown step");
          break;
        }
        const int64_t value = (op & kZeroBit) ? 0 : e.ZigZag();
        if (!e.ok) break;
        ev.op = leave ? Event::kLeave : Event::kEnter;
        ev.door = static_cast<Door>(door);
        if (!ValueFits(ev.door, !leave, value)) {
          e.Fail("a step's value is out of range");
          break;
        }
        ev.value = static_cast<int32_t>(value);
        if (leave) {
          if (open.empty() || open.back() != ev.door) {
            e.Fail("the steps do not nest");
            break;
          }
          open.pop_back();
          if (open.empty() && ev.door == Door::kTimer) ++steps;
        } else if (IsTerminal(ev.door)) {
          ended = true;
        } else {
          if (static_cast<int>(open.size()) == kMaxDepth) {
            e.Fail("the steps nest too deep");
            break;
          }
          open.push_back(ev.door);
        }
      }
      if (steps > kMaxSteps) e.Fail("the game is too long");
      out.events.push_back(ev);
    }
    if (e.ok && !open.empty() && !ended) e.Fail("the steps end inside a window");
    if (e.ok && steps != info.steps) e.Fail("the steps do not add up");
    if (!e.ok) r.Fail(e.error);
  }
  const uint32_t hashes = r.U32();
  if (r.ok && hashes != info.steps / kHashEvery) r.Fail("the hashes do not add up");
  for (uint32_t i = 0; i < hashes && r.ok; ++i) out.hashes.push_back(r.U32());
  if (r.ok && r.Left() != 0) r.Fail("there is more after its end");
  if (!r.ok) {
    error = "The replay is damaged: " + r.error + ".";
    out = Replay{};
    return false;
  }
  return true;
}

}  // namespace gv::replay
