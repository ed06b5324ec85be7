// The start every program shares: read the command line (--help, --version and a bad option end
// here, before any window), start the toolkit, and go into the game folder.
#pragma once

#include <gtkmm/main.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/CommandLine.h"

namespace gv::gtk {

class ProgramStart {
 public:
  // Ends the process at once for --help, --version (status 0) and a bad command line (status 2).
  ProgramStart(const ProgramInfo& program, int argc, char** argv);

  // Starts the toolkit (with --scale, every window is drawn that many times larger) and changes
  // into the game folder. When no game folder can be found or made, shows why and returns false:
  // the program then ends with status 1. Without `makePlayerFolder` the player's folder is only
  // looked for, never made: when there is no game folder at all, it returns true with an empty
  // Folder() and stays where it was started.
  bool Begin(bool makePlayerFolder = true);

  // With --scale N, Begin draws at the largest scale up to N at which a window of width x height
  // fits the screen's work area, and says so on standard error when that is less than N.
  void FitScaleTo(int width, int height) {
    fitWidth_ = width;
    fitHeight_ = height;
  }

  const CommandLine& Line() const { return line_; }
  // The folder the program works in, once Begin succeeded.
  const std::string& Folder() const { return folder_; }

 private:
  ProgramInfo program_;
  CommandLine line_;
  std::vector<std::string> args_;  // what the toolkit gets: the program name and what passed on
  std::vector<char*> argv_;
  int argc_ = 0;
  char** argvPointer_ = nullptr;
  std::unique_ptr<Gtk::Main> kit_;
  std::string folder_;
  int fitWidth_ = 0, fitHeight_ = 0;
};

}  // namespace gv::gtk
