// The application, CGorlidsApp: seeds the game's random generator, shows the splash, then runs the
// main game window until the program ends. The program works in its working directory, the game
// folder (levels/, sound/, ReadMe.txt).
#include <glib.h>
#include <gtkmm/main.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "game/dialogs/gtk/MapTrace.h"
#include "game/frontend/PictureDialogs.h"
#include "game/online/gtk/MessageOfTheDay.h"
#include "game/shell/GameWindow.h"
#include "game/sim/CheckedVector.h"
#include "platform/PortMapping.h"
#include "platform/gtk/DisplayMode.h"
#include "platform/gtk/GtkPictures.h"
#include "platform/gtk/PictureScreenHost.h"
#include "platform/gtk/ProgramStart.h"

namespace gv {
namespace {

// With GV_FIGURES_TRACE_STARTUP set, the moments the first windows appear go to stderr as
// wall-clock nanoseconds, for the start-up timing of tools/measure_perf.sh.
void Trace(const char* what) {
  if (!std::getenv("GV_FIGURES_TRACE_STARTUP")) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "%s %lld\n", what,
               static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

// What the figures scripts ask of the game, from their variables: GV_FIGURES_MATCH=easy|normal|hard
// plays their match at that skill, GV_FIGURES_LENGTH=N (2 to 300, 300 unless told) the length of
// its worms, GV_FIGURES_STEP_LOG=FILE writes a line per game step to FILE, GV_FIGURES_NO_MEMO
// copies every picture drawn.
FiguresSetup FiguresFromEnvironment() {
  FiguresSetup figures;
  if (const char* skill = std::getenv("GV_FIGURES_MATCH")) {
    const std::string s = skill;
    if (s == kSkillEasy || s == kSkillNormal || s == kSkillHard) figures.matchSkill = s;
  }
  if (const char* length = std::getenv("GV_FIGURES_LENGTH")) {
    const long n = std::strtol(length, nullptr, 10);
    if (n >= 2 && n <= kMaxSegments) figures.matchLength = static_cast<int>(n);
  }
  if (const char* path = std::getenv("GV_FIGURES_STEP_LOG")) {
    figures.stepLog = std::fopen(path, "w");
    if (figures.stepLog) std::setvbuf(figures.stepLog, nullptr, _IOLBF, 0);
  }
  figures.copyEveryPicture = std::getenv("GV_FIGURES_NO_MEMO") != nullptr;
  return figures;
}

class CGorlidsApp {
 public:
  CGorlidsApp(std::vector<std::string> args, std::string replay)
      : args_(std::move(args)), replay_(std::move(replay)) {
    random_.Seed(static_cast<uint32_t>(system_.Now()));
    system_.AtExit([this] { sound_.Shutdown(); });
    // The host's port on its home router is taken back however the game ends.
    system_.AtExit([] { PortMapping::RemoveAll(); });
    // A bad level index ends the program through the same exit as everything else.
    CheckedVectorExit() = [this](int code) { system_.Exit(code); };
  }

  int InitInstance() {
    gtk::menuTraceOn = std::getenv("GV_FIGURES_TRACE_MENU") != nullptr;
    {
      CSplashDlg splash(system_);
      // The splash picture is decoded for the splash alone and let go with it: the game does not
      // show it again while it runs.
      gtk::GtkPictures splashPictures;
      gtk::PictureScreenHost host(splashPictures, splash, nullptr);
      Trace("splash-built");
      host.OnMapped([] { Trace("splash-mapped"); });
      host.Run();
    }
    gtk::ShowMessageOfTheDayAtStartup(args_, system_, [] { Trace("motd-mapped"); });
    CGameDlg window(gtk::GtkPictures::Shared(), sound_, system_, random_);
    window.SetFigures(FiguresFromEnvironment());
    window.signal_map_event().connect([](GdkEventAny*) {
      Trace("main-mapped");
      return false;
    });
    // The window first shows when a game starts: the main menu comes first, on its own.
    Glib::signal_idle().connect_once([this, &window] { window.OnInitDialog(replay_); });
    Gtk::Main::run();
    // The window's exit routine ends the process; leaving the loop any other way ends it too.
    system_.Exit(1);
  }

 private:
  std::vector<std::string> args_;  // the command line after the program name
  std::string replay_;             // a replay to watch first (--replay)
  CRandom random_;
  gtk::PosixSystem system_;
  gtk::SdlSound sound_;
};

}  // namespace
}  // namespace gv

int main(int argc, char** argv) {
  gv::Trace("main-entered");
  gv::gtk::ProgramStart start(
      {"gorlids", "Gorlids Vrakka, the worm arcade: up to four worms in a walled arena.", true,
       false, true},
      argc, argv);
  // The one start-up setting: the game draws with cairo alone, and GDK's probing of OpenGL loads
  // the whole GL driver. Measured under Xvfb with a bare gtkmm window: mapped after 37-50 ms
  // without the probe, 72-93 ms with it.
  g_setenv("GDK_GL", "disable", FALSE);
  start.FitScaleTo(gv::gtk::kLargestWindowWidth, gv::gtk::kLargestWindowHeight);
  if (!start.Begin()) return 1;
  gv::Trace("gtk-ready");
  gv::CGorlidsApp app(std::vector<std::string>(argv + 1, argv + argc), start.Line().replay);
  return app.InitInstance();
}
