// Setting a network match up and running its steps.
#include "game/net/NetMatch.h"

#include "game/net/StateHash.h"
#include "platform/KeyCodes.h"

namespace gv::net {

namespace {

// The four players' keys, left, right, up, down, as the keyboard filter reads them.
constexpr int kWormKeys[5][4] = {{0, 0, 0, 0},
                                 {vk::kLeft, vk::kRight, vk::kUp, vk::kDown},
                                 {vk::kA, vk::kD, vk::kW, vk::kS},
                                 {vk::kNum4, vk::kNum6, vk::kNum8, vk::kNum2},
                                 {vk::kJ, vk::kL, vk::kI, vk::kK}};

// Clears a flag on every exit from the step, a thrown end of the program included.
struct InFrameFlag {
  explicit InFrameFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~InFrameFlag() { flag_ = false; }
  bool& flag_;
};

}  // namespace

int NetMatch::KeyFor(int worm, Dir d) {
  if (worm < 1 || worm > 4) return 0;
  return kWormKeys[worm][static_cast<int>(d) - 1];
}

int NetMatch::DirOfGreenKey(int key) {
  for (int i = 0; i < 4; ++i)
    if (kWormKeys[1][i] == key) return i + 1;
  return 0;
}

void NetMatch::Begin() {
  const StartInfo& start = session_.Start();
  // Nothing of what this machine played before may show through: grids, worms, match, clock.
  game_.settings = start.settings;
  game_.levelTexts = start.levelTexts;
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
  for (int w : frame.toComputer) {
    game_.worms[w].computerSteered = 1;
    game_.settings.computer[w] = 1;
  }
  for (int w = 1; w <= game_.settings.wormCount; ++w)
    for (Dir d : frame.dirs[w]) game_.OnKeyDown(KeyFor(w, d));
  if (const int id = timers_.Advance()) game_.OnTimer(id);
  lastHash_ = StateHash(game_, random_.State(), timers_);
  ++framesRun_;
  session_.FrameDone(frame.frame, lastHash_,
                     [this] { return StateText(game_, random_.State(), timers_); });
  return true;
}

}  // namespace gv::net
