// Everything that reaches the rules from outside between two steps comes through a door: a key, a
// timer, a pause from the menu, a worm handed to the computer, and every answer of a window or a
// box the rules open. A tap sees each door open and close, in the order the rules see them; the
// replay recorder is one. The game's hooks and its message boxes are doors too (RulesDoors).
#pragma once

#include <array>
#include <string>

#include "game/sim/GameInterfaces.h"
#include "platform/Platform.h"

namespace gv {

enum class Door : int {
  kKey = 1,      // OnKeyDown(arg)
  kTimer,        // OnTimer(arg)
  kPause,        // Pause() called from outside a key
  kComputer,     // worm arg handed to the computer (opens and closes at once)
  kCountdown,    // RunCountdown(arg = round): answer 1 when the player asked to leave
  kFatality,     // ShowFatality
  kMatchBoard,   // ShowMatchBoard
  kPauseScreen,  // ShowPauseScreen
  kHighscores,   // LoadHighscores
  kMessageBox,   // a box: arg the buttons, answer the button pressed
  kMainMenu,     // MainMenu: the game is left
  kBossKey,      // BossKey: the game is left
  kExit,         // ExitProgram: the game is left
};
constexpr int kLastDoor = static_cast<int>(Door::kExit);

class RulesTap {
 public:
  virtual ~RulesTap() = default;
  // A new game is about to be set up: nothing of it is reset yet.
  virtual void NewGameStarting() = 0;
  // Door `door` opens with `arg`; Leave closes the door last opened, with its answer.
  virtual void Enter(Door door, int arg) = 0;
  virtual void Leave(Door door, int answer) = 0;
};

// The rules' hooks and message boxes as doors: each call is shown to the tap and passed on to
// whoever answers it now (the window, or a replay that answers as the recorded game was answered).
class RulesDoors final : public GameHooks, public Ui {
 public:
  RulesDoors(GameHooks& hooks, Ui& ui) : hooks_(&hooks), ui_(&ui), ownHooks_(hooks), ownUi_(ui) {}
  RulesTap* tap = nullptr;
  // Hands every later call to `hooks` and `ui`; nullptr gives the game's own back.
  void Divert(GameHooks* hooks, Ui* ui) {
    hooks_ = hooks ? hooks : &ownHooks_;
    ui_ = ui ? ui : &ownUi_;
  }
  Ui& OwnUi() { return ownUi_; }

  bool RunCountdown(int round, int rounds) override {
    Opened door(tap, Door::kCountdown, round);
    const bool quit = hooks_->RunCountdown(round, rounds);
    door.answer = quit ? 1 : 0;
    return quit;
  }
  void ShowFatality() override {
    Opened door(tap, Door::kFatality, 0);
    hooks_->ShowFatality();
  }
  void ShowMatchBoard(const std::array<std::string, 4>& names,
                      const std::array<int, 4>& scores) override {
    Opened door(tap, Door::kMatchBoard, 0);
    hooks_->ShowMatchBoard(names, scores);
  }
  void ShowPauseScreen() override {
    Opened door(tap, Door::kPauseScreen, 0);
    hooks_->ShowPauseScreen();
  }
  void SetTitle(const std::string& title) override { hooks_->SetTitle(title); }
  void LoadHighscores() override {
    Opened door(tap, Door::kHighscores, 0);
    hooks_->LoadHighscores();
  }
  [[noreturn]] void ExitProgram() override {
    if (tap) tap->Enter(Door::kExit, 0);
    hooks_->ExitProgram();
    std::abort();  // an exit routine that came back
  }
  void MainMenu() override {
    if (tap) tap->Enter(Door::kMainMenu, 0);
    hooks_->MainMenu();
  }
  void BossKey() override {
    if (tap) tap->Enter(Door::kBossKey, 0);
    hooks_->BossKey();
  }
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                       MsgButtons buttons) override {
    Opened door(tap, Door::kMessageBox, static_cast<int>(buttons));
    const MsgResult result = ui_->MessageBox(text, caption, icon, buttons);
    door.answer = static_cast<int>(result);
    return result;
  }

  // Shows a door to the tap while it is open; closed on every way out, a thrown exit included.
  struct Opened {
    Opened(RulesTap* tap, Door door, int arg) : tap_(tap), door_(door) {
      if (tap_) tap_->Enter(door_, arg);
    }
    ~Opened() {
      if (tap_) tap_->Leave(door_, answer);
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    int answer = 0;

   private:
    RulesTap* tap_;
    Door door_;
  };

 private:
  GameHooks* hooks_;
  Ui* ui_;
  GameHooks& ownHooks_;
  Ui& ownUi_;
};

}  // namespace gv
