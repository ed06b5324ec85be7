// A platform that draws nothing, plays nothing and answers every box with its default button: for
// the headless tools and the benchmarks, where only the game's own work should count.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/Platform.h"

namespace gv {

class NullScreen : public Screen {
 public:
  void DrawPicture(int, int, int) override {}
  void DrawPicturePart(int, int, int, int, int) override {}
  void DrawPictureStretched(int, int, int, int, int) override {}
  void DrawText(int, int, const std::string&, Rgb, bool, Rgb) override {}
  void Invalidate() override {}
};

class NullSound : public Sound {
 public:
  void Play(const std::string&, bool) override {}
};

class NullUi : public Ui {
 public:
  MsgResult MessageBox(const std::string&, const std::string&, MsgIcon,
                       MsgButtons buttons) override {
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgResult::Yes
                                                                              : MsgResult::Ok;
  }
};

// The caller drives the steps itself; the timers only have to exist.
class NullTimers : public Timers {
 public:
  void SetTimer(int, int) override {}
  void KillTimer(int) override {}
};

// Ends the process for real; a tool that must go on after a fatal error throws instead.
class NullSystem : public System {
 public:
  void EndProcess(int code) override { std::exit(code); }
  std::string UserName() override { return "headless"; }
  bool StartProgram(const std::string&) override { return false; }
  void SetCursorPos(int, int) override {}
  void Sleep(int) override {}
  int64_t Now() override { return 0; }
};

// All of them, with a real random generator, and the platform made of them.
struct NullServices {
  NullScreen screen;
  NullSound sound;
  NullUi ui;
  NullTimers timers;
  NullSystem system;
  CRandom random;
  Platform Platform_() { return Platform{screen, sound, ui, timers, system, random}; }
};

}  // namespace gv
