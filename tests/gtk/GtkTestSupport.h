// Shared by the GTK tests: one Gtk::Main for the whole binary, and running the main loop a while.
#pragma once

#include <glibmm/main.h>
#include <gtkmm/main.h>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace gv::gtktest {

inline void EnsureGtk() {
  static int argc = 1;
  static char name[] = "gv_gtk_tests";
  static char* args[] = {name, nullptr};
  static char** argv = args;
  static Gtk::Main kit(argc, argv);
}

// A first member for fixtures whose other members are widgets.
struct GtkReady {
  GtkReady() { EnsureGtk(); }
};

// Runs the default main loop until `done` is true or `ms` milliseconds have passed; true when done.
inline bool RunUntil(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Glib::MainContext::get_default()->iteration(false);
    if (!done()) g_usleep(1000);
  }
  return true;
}

inline void RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

}  // namespace gv::gtktest
