// The recorder at the rules' doors.
#include "game/replay/Recorder.h"

#include <vector>

#include "platform/CommandLine.h"

namespace gv::replay {

namespace {
bool IsTerminal(Door d) { return d == Door::kMainMenu || d == Door::kBossKey || d == Door::kExit; }
// The doors by which something comes in from outside; the others are the rules' windows.
bool IsEntry(Door d) {
  return d == Door::kKey || d == Door::kTimer || d == Door::kPause || d == Door::kComputer;
}
}  // namespace

Recorder::Recorder(Game& game, Finished finished) : game_(game), finished_(std::move(finished)) {
  game_.SetTap(this);
}

Recorder::~Recorder() {
  if (game_.Tap() == this) game_.SetTap(nullptr);
}

void Recorder::NewGameStarting() {
  if (active_) {
    DropOpenEvent();
    Done();
  }
  // A resumed game and the demo are no games of their own to record.
  if (game_.settings.mode == kModeSaved) return;
  replay_ = Replay{};
  replay_.start = CaptureStart(game_);
  // The game starts from the values its replay will: nothing left over from the last one counts.
  ApplyStart(game_, replay_.start);
  const GameSettings& s = game_.settings;
  for (int i = 1; i <= s.levelCount && i < s.levels.Count(); ++i) {
    const std::string& name = s.levels[i];
    if (replay_.levels.count(name) || !StaysInLevelsFolder(name)) continue;
    if (static_cast<int>(replay_.levels.size()) == kMaxLevelFiles) return;  // too many: no replay
    LevelEntry level;
    if (game_.levelSource->Read(name, level.text) != LimitedRead::Ok) return;
    level.hash = TextHash(level.text);
    replay_.levels.emplace(name, std::move(level));
  }
  replay_.info.version = kGameVersion;
  replay_.info.kind = kind.empty() ? (s.wormCount == 1 ? "single" : "match") : kind;
  active_ = true;
  baseDepth_ = depth_;
  openAt_ = 0;
}

void Recorder::Push(Event e) {
  std::vector<Event>& ev = replay_.events;
  // Plain steps in a row are kept as one run.
  if (e.op == Event::kSteps && !ev.empty() && ev.back().op == Event::kSteps) {
    ++ev.back().count;
    return;
  }
  ev.push_back(e);
}

void Recorder::Enter(Door door, int arg) {
  if (IsTerminal(door)) {
    if (active_) {
      Event e;
      e.door = door;
      Push(e);
      Done();
    }
    return;
  }
  if (door == Door::kTimer && arg != Game::kClockTimer) arg = Game::kStepTimer;  // the same step
  if (active_ && depth_ == baseDepth_) openAt_ = replay_.events.size();
  const bool ruleMade = IsEntry(door) && !open_.empty() && IsEntry(open_.back());
  ++depth_;
  open_.push_back(door);
  inStream_.push_back(!ruleMade);
  if (!active_ || ruleMade) return;
  Event e;
  e.door = door;
  e.value = arg;
  Push(e);
}

void Recorder::Leave(Door door, int answer) {
  if (active_ && door == Door::kTimer && depth_ - 1 == baseDepth_ &&
      game_.settings.mode == kModeDemo) {
    // This step started the demo: the game ended with the one before.
    DropOpenEvent();
    --depth_;
    if (!open_.empty()) {
      open_.pop_back();
      inStream_.pop_back();
    }
    Done();
    return;
  }
  --depth_;
  const bool inStream = inStream_.empty() || inStream_.back();
  if (!open_.empty()) {
    open_.pop_back();
    inStream_.pop_back();
  }
  if (!inStream) return;
  if (depth_ < baseDepth_) {
    // A door opened before the game began (the key that started it) closes.
    baseDepth_ = depth_;
    return;
  }
  if (!active_) return;
  std::vector<Event>& ev = replay_.events;
  const bool top = depth_ == baseDepth_;
  if (door == Door::kTimer && !ev.empty() && ev.back().op == Event::kEnter &&
      ev.back().door == Door::kTimer && ev.back().value == Game::kStepTimer) {
    // A step with nothing inside: one more of a run.
    ev.pop_back();
    Event run;
    run.op = Event::kSteps;
    run.door = Door::kTimer;
    run.value = 1;
    run.count = 1;
    Push(run);
  } else {
    Event e;
    e.op = Event::kLeave;
    e.door = door;
    e.value = answer;
    Push(e);
  }
  if (door == Door::kTimer && top) {
    ++replay_.info.steps;
    if (replay_.info.steps % kHashEvery == 0) replay_.hashes.push_back(ReplayHash(game_));
  }
}

void Recorder::DropOpenEvent() {
  if (depth_ <= baseDepth_) return;
  // Back to where the open top-level door began; a run it joined loses its last step.
  std::vector<Event>& ev = replay_.events;
  if (openAt_ < ev.size()) ev.resize(openAt_);
}

void Recorder::Finish() {
  if (!active_) return;
  DropOpenEvent();
  Done();
}

void Recorder::Done() {
  active_ = false;
  // The steps counted so far must be those the stream holds.
  uint32_t steps = 0;
  int depth = 0;
  for (const Event& e : replay_.events) {
    if (e.op == Event::kSteps && depth == 0) steps += e.count;
    if (e.op == Event::kEnter && !IsTerminal(e.door)) ++depth;
    if (e.op == Event::kLeave && --depth == 0 && e.door == Door::kTimer) ++steps;
  }
  replay_.info.steps = steps;
  replay_.hashes.resize(steps / kHashEvery);
  replay_.info.date = game_.platform.system.Now();
  for (int w = 1; w <= 4; ++w)
    replay_.info.scores[w] = w <= game_.settings.wormCount ? game_.worms[w].score : 0;
  // A game left before its first step is no game.
  if (steps == 0 || !finished_) return;
  Replay done = std::move(replay_);
  replay_ = Replay{};
  finished_(std::move(done));
}

}  // namespace gv::replay
