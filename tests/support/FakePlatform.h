// Recording fakes of the platform and of the window hooks: they record what the game asked and
// answer from a script.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/sim/Game.h"
#include "platform/Platform.h"

namespace gv::test {

struct DrawOp {
  enum Kind { Picture, PicturePart, Stretched, Text, Invalidate } kind = Picture;
  int id = 0, x = 0, y = 0, w = 0, h = 0;
  std::string text;
  Rgb colour, background;
  bool opaque = false;
};

class FakeScreen : public Screen {
 public:
  std::vector<DrawOp> ops;
  void DrawPicture(int id, int x, int y) override {
    ops.push_back(Op(DrawOp::Picture, id, x, y, 16, 16));
  }
  void DrawPicturePart(int id, int x, int y, int w, int h) override {
    ops.push_back(Op(DrawOp::PicturePart, id, x, y, w, h));
  }
  void DrawPictureStretched(int id, int x, int y, int w, int h) override {
    ops.push_back(Op(DrawOp::Stretched, id, x, y, w, h));
  }
  void DrawText(int x, int y, const std::string& text, Rgb colour, bool opaque,
                Rgb background) override {
    DrawOp op = Op(DrawOp::Text, 0, x, y, 0, 0);
    op.text = text;
    op.colour = colour;
    op.opaque = opaque;
    op.background = background;
    ops.push_back(op);
  }
  void Invalidate() override { ops.push_back(Op(DrawOp::Invalidate, 0, 0, 0, 0, 0)); }
  static DrawOp Op(DrawOp::Kind k, int id, int x, int y, int w, int h) {
    DrawOp op;
    op.kind = k;
    op.id = id;
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    return op;
  }
  // The picture last drawn with its top-left at (x, y), or 0.
  int PictureAt(int x, int y) const;
  std::vector<DrawOp> Texts() const;
  void Clear() { ops.clear(); }
};

struct PlayedCue {
  std::string name;
  bool synchronous;
  bool operator==(const PlayedCue&) const = default;
};

class FakeSound : public Sound {
 public:
  std::vector<PlayedCue> played;
  void Play(const std::string& cue, bool synchronous) override {
    played.push_back({cue, synchronous});
  }
  std::vector<std::string> Names() const;
};

struct ShownBox {
  std::string text, caption;
  MsgIcon icon;
  MsgButtons buttons;
};

class FakeUi : public Ui {
 public:
  std::vector<ShownBox> boxes;
  std::deque<MsgResult> answers;  // scripted presses; Ok (or Yes) when empty
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                       MsgButtons buttons) override;
};

class FakeTimers : public Timers {
 public:
  std::map<int, int> running;    // id -> period
  std::vector<std::string> log;  // "set 1 50", "kill 1"
  void SetTimer(int id, int periodMs) override;
  void KillTimer(int id) override;
  bool IsRunning(int id) const { return running.count(id) != 0; }
};

class FakeSystem : public System {
 public:
  std::string userName = "tester";
  std::vector<std::string> started;
  std::vector<std::pair<int, int>> cursorMoves;
  std::vector<int> sleeps;
  int64_t now = 1700000000;
  bool startSucceeds = true;
  void EndProcess(int code) override { throw ProcessExit{code}; }
  std::string UserName() override { return userName; }
  bool StartProgram(const std::string& path) override {
    started.push_back(path);
    return startSucceeds;
  }
  void SetCursorPos(int x, int y) override { cursorMoves.emplace_back(x, y); }
  void Sleep(int ms) override { sleeps.push_back(ms); }
  int64_t Now() override { return now; }
};

// Answers scripted draws first, then continues with the real generator from a fixed seed.
class ScriptedRandom : public Random {
 public:
  std::deque<int> script;
  CRandom fallback;
  int draws = 0;
  void Seed(uint32_t seed) override { fallback.Seed(seed); }
  int Next() override {
    ++draws;
    if (!script.empty()) {
      int v = script.front();
      script.pop_front();
      return v;
    }
    return fallback.Next();
  }
  uint32_t State() const override { return fallback.State(); }
};

class FakeHooks : public GameHooks {
 public:
  std::vector<std::string> calls;  // "countdown 1 0", "fatality", "board", "pause", ...
  std::string title;
  bool countdownEscape = false;
  std::array<std::string, 4> boardNames;
  std::array<int, 4> boardScores{};
  int boards = 0;
  // Optional behaviour of the exit routine: by default it throws ProcessExit{1}.
  bool RunCountdown(int round, int rounds) override {
    calls.push_back("countdown " + std::to_string(round) + " " + std::to_string(rounds));
    return countdownEscape;
  }
  void ShowFatality() override { calls.push_back("fatality"); }
  void ShowMatchBoard(const std::array<std::string, 4>& names,
                      const std::array<int, 4>& scores) override {
    calls.push_back("board");
    boardNames = names;
    boardScores = scores;
    ++boards;
  }
  void ShowPauseScreen() override { calls.push_back("pause"); }
  void SetTitle(const std::string& t) override { title = t; }
  void LoadHighscores() override { calls.push_back("highscores"); }
  void ExitProgram() override {
    calls.push_back("exit");
    throw ProcessExit{1};
  }
  void MainMenu() override { calls.push_back("mainmenu"); }
  void BossKey() override { calls.push_back("bosskey"); }
  int Count(const std::string& call) const;
};

// Everything a test needs to drive a Game headless.
struct FakeWorld {
  FakeScreen screen;
  FakeSound sound;
  FakeUi ui;
  FakeTimers timers;
  FakeSystem system;
  ScriptedRandom random;
  FakeHooks hooks;
  Platform Platform_() { return Platform{screen, sound, ui, timers, system, random}; }
};

}  // namespace gv::test
