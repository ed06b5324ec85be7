// Command line, toolkit and game folder at the start of a program.
#include "platform/gtk/ProgramStart.h"

#include <glib.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/GameFolder.h"
#include "platform/gtk/DisplayMode.h"

namespace gv::gtk {
namespace {

std::string OwnPath(const char* argv0) {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) return std::string(path, static_cast<size_t>(n));
  return argv0 ? argv0 : "";
}

// Every window of the program, its message boxes too, shows the program's desktop icon, compiled
// in at each size. Without them (a test program) the toolkit's default stays.
void UseDesktopIcon() {
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons;
  for (int size : {16, 24, 32, 48, 64, 128}) {
    try {
      icons.push_back(
          Gdk::Pixbuf::create_from_resource("/gorlids/icons/" + std::to_string(size) + ".png"));
    } catch (const Glib::Error&) {
    }
  }
  if (!icons.empty()) Gtk::Window::set_default_icon_list(icons);
}

std::string CurrentFolder() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? path : ".";
}

}  // namespace

ProgramStart::ProgramStart(const ProgramInfo& program, int argc, char** argv) : program_(program) {
  std::vector<std::string> args(argv + 1, argv + argc);
  line_ = ParseCommandLine(program_, args);
  if (line_.action == CommandLine::Action::Exit) {
    std::fputs(line_.output.c_str(), line_.exitCode == 0 ? stdout : stderr);
    std::exit(line_.exitCode);
  }
  // A replay named relative to where the program was started, before it moves to its game folder.
  if (!line_.replay.empty() && line_.replay[0] != '/')
    line_.replay = CurrentFolder() + "/" + line_.replay;
  args_.push_back(argc > 0 ? argv[0] : program_.name);
  args_.insert(args_.end(), line_.passOn.begin(), line_.passOn.end());
  // The game's own switches stay in the program's hands: its argv after the toolkit took its own.
  for (std::string& a : args_) argv_.push_back(a.data());
  argv_.push_back(nullptr);
  argc_ = static_cast<int>(args_.size());
  argvPointer_ = argv_.data();
}

bool ProgramStart::Begin(bool makePlayerFolder) {
  // The toolkit's own scaling: every window, its pictures and its text at N times the size, the
  // pictures copied pixel for pixel. Any --scale, 1 too, wins over the desktop's and the player's
  // preference for this run.
  if (line_.scaleGiven) g_setenv("GDK_SCALE", std::to_string(line_.scale).c_str(), TRUE);
  kit_ = std::make_unique<Gtk::Main>(argc_, argvPointer_);
  int areaWidth = 0, areaHeight = 0;
  if (line_.scale > 1 && fitWidth_ > 0 && WorkArea(areaWidth, areaHeight)) {
    const int fits = FitScale(line_.scale, areaWidth, areaHeight, fitWidth_, fitHeight_);
    if (fits < line_.scale && SetWindowScale(fits)) {
      std::fprintf(stderr,
                   "%s: --scale %d does not fit the screen's work area of %d x %d: drawing at "
                   "scale %d.\n",
                   program_.name.c_str(), line_.scale, areaWidth, areaHeight, fits);
      // Programs started from this one (the level editor) draw at that scale too.
      g_setenv("GDK_SCALE", std::to_string(fits).c_str(), TRUE);
      line_.scale = fits;
    }
  }
  UseDesktopIcon();
  const std::string own = OwnPath(args_[0].c_str());
  const GameFolderChoice choice = makePlayerFolder
                                      ? ChooseGameFolder(line_.folder, CurrentFolder(), own)
                                      : FindGameFolder(line_.folder, CurrentFolder(), own);
  if (!makePlayerFolder && choice.folder.empty() && choice.error.empty()) return true;
  if (choice.folder.empty() || chdir(choice.folder.c_str()) != 0) {
    const std::string why =
        choice.error.empty() ? "Cannot work in " + choice.folder + "." : choice.error;
    Gtk::MessageDialog box(why, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_OK, true);
    box.set_title(program_.name);
    box.set_position(Gtk::WIN_POS_CENTER);
    box.run();
    return false;
  }
  folder_ = choice.folder;
  return true;
}

}  // namespace gv::gtk
