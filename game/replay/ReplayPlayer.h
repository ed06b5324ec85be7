// Plays a replay back through the rules: before each step the doors recorded for it (the keys, a
// pause, a worm handed to the computer), then the step; every window the rules open is answered as
// it was in the recorded game, with whatever happened inside it, and nothing is shown. Every 20
// steps the state must hash as it did.
#pragma once

#include <functional>
#include <string>

#include "game/replay/Replay.h"

namespace gv::replay {

class ReplayPlayer final : public GameHooks, public Ui {
 public:
  // Plays on `game`, whose timers must not run meanwhile (the caller steps it).
  ReplayPlayer(Game& game, const Replay& replay);
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // The title bar text the rules set, for whoever shows the replay.
  std::function<void(const std::string&)> onTitle;

  enum class State { kPlaying, kEnded, kFailed };
  // Sets the game up as the recorded one began and starts it.
  State Begin();
  // Runs the doors up to and including the next step.
  State Step();
  State Now() const { return state_; }
  // Why playing stopped: empty when it reached the end as recorded.
  const std::string& Error() const { return error_; }
  // The first step whose hash differs, when that stopped it (0: none).
  uint32_t DivergedAt() const { return divergedAt_; }
  uint32_t StepsRun() const { return steps_; }
  uint32_t TotalSteps() const { return replay_.info.steps; }

  // ---- The hooks and the boxes, answered from the recording ----
  bool RunCountdown(int round, int rounds) override;
  void ShowFatality() override { Answer(Door::kFatality); }
  void ShowMatchBoard(const std::array<std::string, 4>&, const std::array<int, 4>&) override {
    Answer(Door::kMatchBoard);
  }
  void ShowPauseScreen() override { Answer(Door::kPauseScreen); }
  void SetTitle(const std::string& title) override {
    if (onTitle) onTitle(title);
  }
  void LoadHighscores() override { Answer(Door::kHighscores); }
  [[noreturn]] void ExitProgram() override;
  void MainMenu() override;
  void BossKey() override;
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                       MsgButtons buttons) override;

 private:
  struct Stop {};  // thrown to leave the rules when the replay ends or goes another way
  [[noreturn]] void Fail(const std::string& why);
  [[noreturn]] void Diverged();
  [[noreturn]] void End();
  // Runs the next door outside any window; true when it was a step.
  bool RunOne(bool top);
  // Answers door `door` the rules just opened: runs what happened inside it; its answer.
  int Answer(Door door);
  void Expect(Door door, Event::Op op);
  void SkipWindow();
  State Guard(const std::function<void()>& run);

  Game& game_;
  const Replay& replay_;
  size_t at_ = 0;         // the next event
  uint32_t runDone_ = 0;  // steps of the run at `at_` already taken
  uint32_t steps_ = 0;
  uint32_t divergedAt_ = 0;
  State state_ = State::kPlaying;
  std::string error_;
  std::shared_ptr<const LevelSource> oldLevels_;
  RulesTap* oldTap_ = nullptr;
};

}  // namespace gv::replay
