// Process, user, program start, pointer and clock services of the desktop.
#pragma once

#include <functional>
#include <vector>

#include "platform/Platform.h"

namespace gv::gtk {

class PosixSystem final : public System {
 public:
  // Runs before the process ends through Exit, latest registered first (closing the sound device,
  // for one).
  void AtExit(std::function<void()> action) { atExit_.push_back(std::move(action)); }

  void EndProcess(int code) override;
  std::string UserName() override;
  bool StartProgram(const std::string& path) override;
  void SetCursorPos(int x, int y) override;
  void Sleep(int ms) override;
  int64_t Now() override;

 private:
  std::vector<std::function<void()>> atExit_;
};

}  // namespace gv::gtk
