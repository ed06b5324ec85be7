// Timing marks for tools/measure_menu.sh: with GV_FIGURES_TRACE_MENU set, named moments (a click on
// the menu, a window mapped) go to stderr as wall-clock nanoseconds.
#pragma once

#include <gtkmm/window.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace gv::gtk {

inline bool MenuTraceOn() { return std::getenv("GV_FIGURES_TRACE_MENU") != nullptr; }

inline void MenuTrace(const char* what) {
  if (!MenuTraceOn()) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "%s %lld\n", what,
               static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

// Marks the moment `window` maps, as "dialog-mapped".
inline void TraceMapping(Gtk::Window& window) {
  if (!MenuTraceOn()) return;
  window.signal_map_event().connect([](GdkEventAny*) {
    MenuTrace("dialog-mapped");
    return false;
  });
}

}  // namespace gv::gtk
