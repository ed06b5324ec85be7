// Setting a network match up and running its steps.
#include "game/net/NetMatch.h"

#include "game/net/StateHash.h"
#include "platform/SteeringKeys.h"

namespace gv::net {

namespace {

// Clears a flag on every exit from the step, a thrown end of the program included.
struct InFrameFlag {
  explicit InFrameFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~InFrameFlag() { flag_ = false; }
  bool& flag_;
};

}  // namespace

void NetMatch::Begin() {
  const StartInfo& start = session_.Start();
  // Nothing of what this machine played before may show through: grids, worms, match, clock.
  game_.settings = start.settings;
  game_.levelSource = std::make_shared<LevelTextSource>(start.levelTexts);
  for (auto& column : game_.normalGrid) column.fill(0);
  for (auto& column : game_.largeGrid) column.fill(0);
  game_.match = MatchState{};
  game_.gameOverCountdown = Game::kDemoDelay;
  game_.cheeseX = game_.cheeseY = 0;
  for (int w = 1; w <= 4; ++w) {
    Worm fresh;
    fresh.sprites = game_.worms[w].sprites;
    fresh.name = start.settings.wormNames[w];
    fresh.number = w;
    fresh.computerSteered = start.settings.computer[w];
    game_.worms[w] = fresh;
  }
  random_.Seed(start.seed);
  timers_.KillAll();
  lastHash_ = 0;
  framesRun_ = 0;
  InFrameFlag flag(inFrame_);
  begun_ = true;
  game_.NewGame();
}

int64_t NetMatch::NextDueMs() const {
  int64_t due = 0;
  timers_.NextId(&due);
  return due;
}

bool NetMatch::RunFrame() {
  // The steps belong to the match that Begin set up: none runs on whatever the game held before.
  if (!begun_ || inFrame_) return false;
  if (!session_.FrameReady()) {
    session_.Held();
    return false;
  }
  InFrameFlag flag(inFrame_);
  const NetSession::Frame frame = session_.TakeFrame();
  for (int w : frame.toComputer) game_.HandToComputer(w);
  for (int w = 1; w <= game_.settings.wormCount; ++w)
    for (Dir d : frame.dirs[w]) game_.OnKeyDown(StandardKey(w, d));
  if (const int id = timers_.Advance()) game_.OnTimer(id);
  lastHash_ = StateHash(game_, random_.State(), timers_);
  ++framesRun_;
  session_.FrameDone(frame.frame, lastHash_,
                     [this] { return StateText(game_, random_.State(), timers_); });
  return true;
}

}  // namespace gv::net
