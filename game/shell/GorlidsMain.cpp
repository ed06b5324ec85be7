// The application, CGorlidsApp: seeds the game's random generator, shows the splash, then runs the
// main game window until the program ends. The program works in its working directory, the game
// folder (levels/, sound/, ReadMe.txt).
#include <glib.h>
#include <gtkmm/main.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "game/dialogs/PictureDialogs.h"
#include "game/shell/GameWindow.h"
#include "game/sim/CheckedVector.h"
#include "platform/gtk/GtkPictures.h"
#include "platform/gtk/PopupScreenHost.h"

namespace gv {
namespace {

// With GORLIDS_TRACE_STARTUP set, the moments the first windows appear go to stderr as wall-clock
// nanoseconds, for the start-up timing of tools/measure_perf.sh.
void Trace(const char* what) {
  if (!std::getenv("GORLIDS_TRACE_STARTUP")) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "%s %lld\n", what, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

class CGorlidsApp {
 public:
  CGorlidsApp() {
    random_.Seed(static_cast<uint32_t>(system_.Now()));
    system_.AtExit([this] { sound_.Shutdown(); });
    // A bad level index ends the program through the same exit as everything else.
    CheckedVectorExit() = [this](int code) { system_.Exit(code); };
  }

  int InitInstance() {
    {
      CSplashDlg splash(system_);
      // The splash picture is decoded for the splash alone and let go with it: the game does not
      // show it again while it runs.
      gtk::GtkPictures splashPictures;
      // A bare window: up before the toolkit has loaded its theme.
      gtk::PopupScreenHost host(splashPictures, splash);
      Trace("splash-built");
      host.OnMapped([] { Trace("splash-mapped"); });
      host.Run();
    }
    CGameDlg window(gtk::GtkPictures::Shared(), sound_, system_, random_);
    window.signal_map_event().connect([](GdkEventAny*) {
      Trace("main-mapped");
      return false;
    });
    window.show();
    Glib::signal_idle().connect_once([&window] { window.OnInitDialog(); });
    Gtk::Main::run(window);
    // The window's exit routine ends the process; leaving the loop any other way ends it too.
    system_.Exit(1);
  }

 private:
  CRandom random_;
  gtk::PosixSystem system_;
  gtk::SdlSound sound_;
};

}  // namespace
}  // namespace gv

int main(int argc, char** argv) {
  gv::Trace("main-entered");
  // One heap for all threads: the sound threads allocate little, and a heap of their own would
  // keep its pages after they end.
  mallopt(M_ARENA_MAX, 1);
  // The game draws with cairo alone; GDK's probing of OpenGL at start-up (it loads the whole GL
  // driver) would cost more than the rest of the start together.
  g_setenv("GDK_GL", "disable", FALSE);
  // Without a desktop session the accessibility bridge would fork a D-Bus launcher and open a
  // second display connection before the first window, for nobody to listen: leave it out then.
  // In a session, screen readers keep their bridge.
  if (!g_getenv("DBUS_SESSION_BUS_ADDRESS")) g_setenv("NO_AT_BRIDGE", "1", FALSE);
  Gtk::Main kit(argc, argv);
  gv::Trace("gtk-ready");
  gv::CGorlidsApp app;
  return app.InitInstance();
}

namespace {

// GLib's slice allocator keeps every small block it ever handed out in slabs of its own, for good:
// parsing the toolkit's theme at start-up would leave a megabyte of them behind. With the system
// allocator (what newer GLib does anyway) the blocks go back to the heap. The setting must come
// before GLib's first allocation, which runs in the libraries' own start-up code: hence this
// function in the executable's pre-initialisation array, which runs before any library's.
void UseSystemAllocatorForSlices(int, char**, char**) {
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  g_slice_set_config(G_SLICE_CONFIG_ALWAYS_MALLOC, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
}
__attribute__((section(".preinit_array"), used)) void (*const kSliceSetting)(int, char**, char**) =
    UseSystemAllocatorForSlices;

}  // namespace
