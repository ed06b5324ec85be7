// The command line of the game, the editor and Nuke, in the usual GNU form: --help and --version
// print and end without opening a window, --folder names the game folder, --scale draws every
// window larger, and the editor takes a level file to open. Options of the toolkit itself
// (--display and the like) are left for it.
#pragma once

#include <string>
#include <vector>

namespace gv {

struct ProgramInfo {
  std::string name;          // "gorlids", "GVedit", "Nuke"
  std::string description;   // one line for --help
  bool takesScale = false;   // --scale N
  bool takesFile = false;    // one level file to open
  bool takesReplay = false;  // --replay FILE, or a bare FILE ending in ".gvr": a replay to watch
};

struct CommandLine {
  enum class Action { Run, Exit };
  Action action = Action::Run;
  int exitCode = 0;         // with Action::Exit
  std::string output;       // what to print before leaving: to stdout with code 0, stderr otherwise
  std::string folder;       // --folder DIR, empty when not given
  int scale = 1;            // --scale N, 1 to 4
  bool scaleGiven = false;  // --scale was on the command line (at 1 too)
  std::string file;         // the editor's level file, empty when none
  std::string replay;       // the game's replay to watch, empty when none
  std::vector<std::string> passOn;  // the arguments left for the toolkit and the program
};

inline constexpr const char* kGameVersion = "1.35";

// Reads argv[1..]; argv[0] is the program's name.
CommandLine ParseCommandLine(const ProgramInfo& program, const std::vector<std::string>& args);

}  // namespace gv
