// What the fuzz targets share: a temporary folder of the process's own, removed at exit, and a
// headless game platform whose Exit throws, so that a fatal message ends one input, not the run.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/WiredGame.h"
#include "game/sim/Game.h"
#include "game/sim/NullHooks.h"
#include "platform/NullPlatform.h"

namespace gv::fuzz {

// A broken invariant: says which and aborts, so libFuzzer keeps the input.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

// The process's own folder under $TMPDIR (tools/fuzz.sh points it into the fuzz build), made on
// first use and removed when the process ends normally.
inline const std::string& TempFolder() {
  // Never destroyed: the removal at exit still needs the name.
  static const std::string* folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/gv-fuzz-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) Broken("cannot make a temporary folder");
    return new std::string(buf.data());
  }();
  static const bool removedAtExit = [] {
    return std::atexit([] {
             std::error_code ec;
             std::filesystem::remove_all(*folder, ec);
           }) == 0;
  }();
  (void)removedAtExit;
  return *folder;
}

// Makes the temporary folder the working directory: the game names its files relative to it.
inline void EnterTempFolder() {
  if (chdir(TempFolder().c_str()) != 0) Broken("cannot enter the temporary folder");
}

// Copies the shipped standard levels into levels/ of the working directory.
inline void CopyStandardLevels() {
  namespace fs = std::filesystem;
  const fs::path from = fs::path(GV_SOURCE_DIR) / "data" / "levels";
  fs::create_directories("levels");
  for (const auto& e : fs::directory_iterator(from))
    if (e.path().extension() == ".gor")
      fs::copy_file(e.path(), fs::path("levels") / e.path().filename(),
                    fs::copy_options::overwrite_existing);
}

// Message boxes are counted and remembered; the default button answers.
class CountingUi : public Ui {
 public:
  int boxes = 0;
  std::string lastText, lastCaption;
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgIcon,
                       MsgButtons buttons) override {
    ++boxes;
    lastText = text;
    lastCaption = caption;
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgResult::Yes
                                                                              : MsgResult::Ok;
  }
};

class ThrowingSystem : public NullSystem {
 public:
  void EndProcess(int code) override { throw ProcessExit{code}; }
};

class ThrowingHooks : public NullHooks {
 public:
  [[noreturn]] void ExitProgram() override { throw ProcessExit{1}; }
};

// A game on a platform that draws and plays nothing.
struct Headless {
  NullScreen screen;
  NullSound sound;
  CountingUi ui;
  NullTimers timers;
  ThrowingSystem system;
  CRandom random;
  ThrowingHooks hooks;
  Platform platform{screen, sound, ui, timers, system, random};
  // The game with its drawing, sound cues and computer players, as the window has it.
  WiredGame wired{platform, hooks};
  Game& game = wired.game;

  Headless() {
    random.Seed(1);
    CheckedVectorExit() = [](int code) { throw ProcessExit{code}; };
  }
};

}  // namespace gv::fuzz
