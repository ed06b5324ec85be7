// A headless window for picture screen behaviours: records what the behaviour drew, which timers it
// ran and how it closed, and fires its timers on demand with a running clock.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/PictureScreen.h"
#include "support/FakePlatform.h"

namespace gv::test {

class FakeScreenHost : public ScreenHost {
 public:
  FakeScreen canvas;
  std::map<int, int> timers;     // running: id -> period
  std::vector<std::string> log;  // "set 1 1200", "kill 1", "close 1"
  bool closed = false;
  int result = 0;
  int nowMs = 0;  // time since the window opened, advanced by Tick

  Screen& Canvas() override { return canvas; }
  void SetTimer(int id, int periodMs) override {
    timers[id] = periodMs;
    log.push_back("set " + std::to_string(id) + " " + std::to_string(periodMs));
  }
  void KillTimer(int id) override {
    timers.erase(id);
    log.push_back("kill " + std::to_string(id));
  }
  void Close(int r) override {
    closed = true;
    result = r;
    timers.clear();  // the timers die with the window
    log.push_back("close " + std::to_string(r));
  }

  void Open(PictureScreenBehaviour& b) { b.OnInit(*this); }
  // One period of timer `id` passes and it fires; false (nothing happens) when the window has
  // closed or the timer is not running.
  bool Tick(PictureScreenBehaviour& b, int id = 1) {
    auto it = timers.find(id);
    if (closed || it == timers.end()) return false;
    nowMs += it->second;
    b.OnTimer(*this, id);
    return true;
  }
  void Key(PictureScreenBehaviour& b, int key) {
    if (!closed) b.OnKey(*this, key);
  }
};

}  // namespace gv::test
