// Playing a replay back through the rules' own entries.
#include "game/replay/ReplayPlayer.h"

#include "platform/CommandLine.h"

namespace gv::replay {

namespace {
bool IsTerminal(Door d) { return d == Door::kMainMenu || d == Door::kBossKey || d == Door::kExit; }
}  // namespace

ReplayPlayer::ReplayPlayer(Game& game, const Replay& replay) : game_(game), replay_(replay) {
  oldTap_ = game_.Tap();
  game_.SetTap(nullptr);
  game_.Doors().Divert(this, this);
  oldLevels_ = game_.levelSource;
  std::map<std::string, std::string> texts;
  for (const auto& [name, level] : replay_.levels) texts[name] = level.text;
  game_.levelSource = std::make_shared<LevelTextSource>(std::move(texts));
}

ReplayPlayer::~ReplayPlayer() {
  game_.Doors().Divert(nullptr, nullptr);
  game_.levelSource = oldLevels_;
  game_.SetTap(oldTap_);
}

ReplayPlayer::State ReplayPlayer::Guard(const std::function<void()>& run) {
  if (state_ != State::kPlaying) return state_;
  try {
    run();
  } catch (const Stop&) {
  }
  return state_;
}

ReplayPlayer::State ReplayPlayer::Begin() {
  return Guard([this] {
    ApplyStart(game_, replay_.start);
    game_.NewGame();
  });
}

ReplayPlayer::State ReplayPlayer::Step() {
  return Guard([this] {
    while (!RunOne(true)) {
    }
  });
}

void ReplayPlayer::Fail(const std::string& why) {
  state_ = State::kFailed;
  error_ = why;
  throw Stop{};
}

void ReplayPlayer::Diverged() {
  const uint32_t step = steps_ + 1;
  if (divergedAt_ == 0) divergedAt_ = step;
  if (replay_.info.version != kGameVersion)
    Fail("This replay was made by Gorlids Vrakka " + replay_.info.version +
         ", whose rules differ from those of this version (" + kGameVersion +
         "): the game goes another way by step " + std::to_string(divergedAt_) + ".");
  Fail("The replay goes another way by step " + std::to_string(divergedAt_) +
       ": it does not play as it was recorded.");
}

void ReplayPlayer::End() {
  state_ = State::kEnded;
  throw Stop{};
}

bool ReplayPlayer::RunOne(bool top) {
  const std::vector<Event>& events = replay_.events;
  if (at_ >= events.size()) End();
  const Event e = events[at_];
  if (e.op == Event::kLeave) Diverged();  // a window the rules did not open closes
  bool step = false;
  if (e.op == Event::kSteps) {
    if (++runDone_ == e.count) {
      ++at_;
      runDone_ = 0;
    }
    game_.OnTimer(Game::kStepTimer);
    step = true;
  } else if (IsTerminal(e.door)) {
    End();
  } else {
    switch (e.door) {
      case Door::kKey:
        ++at_;
        game_.OnKeyDown(e.value);
        break;
      case Door::kTimer:
        ++at_;
        game_.OnTimer(e.value);
        step = true;
        break;
      case Door::kPause:
        ++at_;
        game_.Pause();
        break;
      case Door::kComputer:
        ++at_;
        game_.HandToComputer(e.value);
        break;
      default:
        // A window opened by something other than the rules (the records' boxes): not theirs.
        SkipWindow();
        return false;
    }
    Expect(e.door, Event::kLeave);
  }
  if (!step || !top) return false;
  ++steps_;
  if (steps_ % kHashEvery == 0) {
    const size_t k = steps_ / kHashEvery - 1;
    if (k < replay_.hashes.size() && replay_.hashes[k] != ReplayHash(game_)) {
      divergedAt_ = steps_;
      --steps_;
      Diverged();
    }
  }
  return true;
}

void ReplayPlayer::Expect(Door door, Event::Op op) {
  const std::vector<Event>& events = replay_.events;
  if (at_ < events.size() && events[at_].op == op && events[at_].door == door) {
    ++at_;
    return;
  }
  if (at_ >= events.size()) End();
  Diverged();
}

void ReplayPlayer::SkipWindow() {
  const std::vector<Event>& events = replay_.events;
  int depth = 0;
  do {
    if (at_ >= events.size()) End();
    const Event& e = events[at_++];
    if (e.op == Event::kEnter && !IsTerminal(e.door)) ++depth;
    if (e.op == Event::kLeave) --depth;
    if (e.op == Event::kEnter && IsTerminal(e.door)) End();
  } while (depth > 0);
}

int ReplayPlayer::Answer(Door door) {
  const std::vector<Event>& events = replay_.events;
  if (at_ >= events.size()) End();
  if (events[at_].op != Event::kEnter || events[at_].door != door) {
    if (IsTerminal(events[at_].door) && events[at_].op == Event::kEnter) End();
    Diverged();
  }
  ++at_;
  for (;;) {
    if (at_ >= events.size()) End();
    const Event& e = events[at_];
    if (e.op == Event::kLeave) {
      if (e.door != door) Diverged();
      ++at_;
      return e.value;
    }
    RunOne(false);
  }
}

bool ReplayPlayer::RunCountdown(int, int) { return Answer(Door::kCountdown) == 1; }

void ReplayPlayer::ExitProgram() { End(); }
void ReplayPlayer::MainMenu() { End(); }
void ReplayPlayer::BossKey() { End(); }

MsgResult ReplayPlayer::MessageBox(const std::string& text, const std::string& caption,
                                   MsgIcon icon, MsgButtons buttons) {
  const std::vector<Event>& events = replay_.events;
  if (at_ < events.size() && events[at_].op == Event::kEnter &&
      events[at_].door == Door::kMessageBox)
    return static_cast<MsgResult>(Answer(Door::kMessageBox));
  return game_.Doors().OwnUi().MessageBox(text, caption, icon, buttons);
}

}  // namespace gv::replay
