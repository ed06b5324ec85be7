// bare_window: the plainest gtkmm program that maps one window of the splash's size, and prints the
// wall clock (nanoseconds) when it is mapped. tools/measure_perf.sh times the game's splash
// against it, started the same way in the same run.
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
  Gtk::Main kit(argc, argv);
  Gtk::Window window;
  window.set_default_size(350, 150);
  window.set_decorated(false);
  window.signal_map_event().connect([](GdkEventAny*) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("mapped %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    return false;
  });
  Gtk::Main::run(window);
  return 0;
}
