// Timing marks for tools/measure_menu.sh: while switched on (the program does it at start when
// GV_FIGURES_TRACE_MENU is set), named moments (a click on the menu, a window mapped) go to stderr
// as wall-clock nanoseconds.
#pragma once

#include <gtkmm/window.h>

#include <cstdio>
#include <ctime>

namespace gv::gtk {

// Off for a player; the program's start is its one writer.
inline bool menuTraceOn = false;

inline bool MenuTraceOn() { return menuTraceOn; }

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
