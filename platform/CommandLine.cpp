// Reading the programs' command line.
#include "platform/CommandLine.h"

#include <strings.h>

#include <cstdlib>

namespace gv {
namespace {

std::string Usage(const ProgramInfo& p) {
  std::string text = "Usage: " + p.name + " [OPTION]..." +
                     (p.takesFile || p.takesReplay ? " [FILE]" : "") + "\n" + p.description +
                     "\n\n";
  text += "  --folder DIR   work in the game folder DIR (it holds levels/ and sound/)\n";
  if (p.takesReplay)
    text += "  --replay FILE  watch the replay FILE (a bare FILE ending in .gvr does the same)\n";
  if (p.takesScale) text += "  --scale N      draw every window N times larger (1 to 4)\n";
  text += "  --help         show this help and exit\n";
  text += "  --version      show the version and exit\n\n";
  text +=
      "Without --folder the program works in the current directory when it is a game folder,\n"
      "else in the player's own folder, $XDG_DATA_HOME/gorlids (~/.local/share/gorlids),\n"
      "which is made from the installed game at the first start.\n";
  return text;
}

CommandLine Fail(const ProgramInfo& p, const std::string& why) {
  CommandLine out;
  out.action = CommandLine::Action::Exit;
  out.exitCode = 2;
  out.output = p.name + ": " + why + "\nTry '" + p.name + " --help' for more information.\n";
  return out;
}

// Options that belong to the toolkit, with or without a value of their own.
bool IsToolkitOption(const std::string& a, bool& takesValue) {
  static const char* const withValue[] = {"--display",    "--class",       "--name",
                                          "--gtk-module", "--gdk-debug",   "--gdk-no-debug",
                                          "--gtk-debug",  "--gtk-no-debug"};
  static const char* const alone[] = {"--sync", "--g-fatal-warnings"};
  takesValue = false;
  for (const char* o : alone)
    if (a == o) return true;
  for (const char* o : withValue) {
    const std::string name = o;
    if (a == name) return takesValue = true;
    if (a.rfind(name + "=", 0) == 0) return true;
  }
  return false;
}

// The value of --opt=VALUE or of --opt VALUE; false when it is missing.
bool ValueOf(const std::vector<std::string>& args, size_t& i, const std::string& name,
             std::string& value) {
  const std::string& a = args[i];
  if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0) {
    value = a.substr(name.size() + 1);
    return true;
  }
  if (i + 1 >= args.size()) return false;
  value = args[++i];
  return true;
}

// The game's own switches of the message of the day: "Embedding" or "Automation" in any case,
// behind "/" or "-".
bool IsMotdSwitch(const std::string& a) {
  if (a.size() < 2 || (a[0] != '/' && a[0] != '-')) return false;
  const char* name = a.c_str() + 1;
  return strcasecmp(name, "Embedding") == 0 || strcasecmp(name, "Automation") == 0;
}

bool IsOption(const std::string& a, const std::string& name) {
  return a == name || a.rfind(name + "=", 0) == 0;
}

bool IsReplayName(const std::string& a) {
  return a.size() > 4 && a.compare(a.size() - 4, 4, ".gvr") == 0;
}

}  // namespace

CommandLine ParseCommandLine(const ProgramInfo& p, const std::vector<std::string>& args) {
  CommandLine out;
  bool onlyFiles = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool takesValue = false;
    if (a.empty()) return Fail(p, "empty argument");
    if (!onlyFiles && IsMotdSwitch(a)) {
      // The game's own switches of the message of the day pass on.
      out.passOn.push_back(a);
    } else if ((onlyFiles || a[0] != '-') && p.takesReplay && IsReplayName(a)) {
      if (!out.replay.empty()) return Fail(p, "only one replay can be watched");
      out.replay = a;
    } else if (onlyFiles || a[0] != '-' || a == "-") {
      if (!p.takesFile) return Fail(p, "unexpected argument '" + a + "'");
      if (!out.file.empty()) return Fail(p, "only one level file can be opened");
      out.file = a;
    } else if (a == "--") {
      onlyFiles = true;
    } else if (a == "--help") {
      out.action = CommandLine::Action::Exit;
      out.output = Usage(p);
      return out;
    } else if (a == "--version") {
      out.action = CommandLine::Action::Exit;
      out.output = p.name + " (Gorlids Vrakka) " + kGameVersion + "\n";
      return out;
    } else if (IsOption(a, "--folder")) {
      if (!ValueOf(args, i, "--folder", out.folder) || out.folder.empty())
        return Fail(p, "option '--folder' requires a folder");
    } else if (p.takesReplay && IsOption(a, "--replay")) {
      std::string value;
      if (!ValueOf(args, i, "--replay", value) || value.empty())
        return Fail(p, "option '--replay' requires a file");
      if (!out.replay.empty()) return Fail(p, "only one replay can be watched");
      out.replay = value;
    } else if (p.takesScale && IsOption(a, "--scale")) {
      std::string value;
      if (!ValueOf(args, i, "--scale", value)) return Fail(p, "option '--scale' requires a number");
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end || n < 1 || n > 4)
        return Fail(p, "invalid scale '" + value + "': give a whole number from 1 to 4");
      out.scale = static_cast<int>(n);
      out.scaleGiven = true;
    } else if (IsToolkitOption(a, takesValue)) {
      out.passOn.push_back(a);
      if (takesValue && i + 1 < args.size()) out.passOn.push_back(args[++i]);
    } else {
      return Fail(p,
                  (a.rfind("--", 0) == 0 ? "unrecognized option '" : "invalid option '") + a + "'");
    }
  }
  return out;
}

}  // namespace gv
