// A game without a window for recording and playing replays: the game wired to a platform that
// shows and plays nothing, its window timers a clock of steps that the caller advances. The replay
// tests and the tool that records the repository's games run it.
#pragma once

#include <optional>
#include <string>

#include "game/net/LockstepTimers.h"
#include "game/replay/ReplayPlayer.h"
#include "game/shell/WiredGame.h"
#include "game/sim/NullHooks.h"
#include "platform/NullPlatform.h"
#include "platform/TextFile.h"

namespace gv::replay {

struct HeadlessGame {
  HeadlessGame() : wired(Platform{screen, sound, ui, timers, system, random}, hooks) {}
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;
  Game& game() { return wired.game; }
  // Runs the timer due next, as the window would; false when none runs.
  bool Tick() {
    const int id = timers.Advance();
    if (id) game().OnTimer(id);
    return id != 0;
  }

  NullScreen screen;
  NullSound sound;
  NullUi ui;
  net::LockstepTimers timers;
  NullSystem system;
  CRandom random;
  NullHooks hooks;
  WiredGame wired;
};

// A standard level of the game folder `data` (ending with a slash) whose bytes hash to `hash`.
inline std::optional<std::string> ShippedLevel(const std::string& data, const std::string& name,
                                               uint64_t hash) {
  std::string text;
  if (ReadRegularTextFile(data + "levels/" + name + ".gor", 64 * 1024, text) != LimitedRead::Ok ||
      TextHash(text) != hash)
    return std::nullopt;
  return text;
}

// Plays `replay` to its end on a fresh headless game.
struct PlaybackResult {
  ReplayPlayer::State state = ReplayPlayer::State::kFailed;
  std::string error;
  uint32_t divergedAt = 0, steps = 0;
};
inline PlaybackResult PlayHeadless(const Replay& replay) {
  HeadlessGame h;
  ReplayPlayer player(h.game(), replay);
  PlaybackResult r;
  r.state = player.Begin();
  while (r.state == ReplayPlayer::State::kPlaying) r.state = player.Step();
  r.error = player.Error();
  r.divergedAt = player.DivergedAt();
  r.steps = player.StepsRun();
  return r;
}

}  // namespace gv::replay
