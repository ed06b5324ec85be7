// Exit ends the process at once, from whatever nested loop it is called in: no window or static
// object is torn down, only the registered actions run and the output streams are flushed.
#include "platform/gtk/PosixSystem.h"

#include <gdk/gdk.h>
#include <glib.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

namespace gv::gtk {

void PosixSystem::EndProcess(int code) {
  auto actions = std::move(atExit_);
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) (*it)();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  _exit(code);
}

std::string PosixSystem::UserName() {
  if (const passwd* user = getpwuid(getuid()); user && user->pw_name && *user->pw_name)
    return user->pw_name;
  if (const char* name = std::getenv("USER")) return name;
  return {};
}

bool PosixSystem::StartProgram(const std::string& path) {
  if (path.empty()) return false;
  // A bare name means the file in the working directory, not a search of PATH.
  std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  gchar* argv[] = {file.data(), nullptr};
  // The program is our own child, reaped by the main loop when it ends: no defunct process stays
  // behind while the game runs on, whoever would otherwise inherit it.
  GPid pid = 0;
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid,
                     nullptr))
    return false;
  g_child_watch_add(
      pid, [](GPid ended, gint, gpointer) { g_spawn_close_pid(ended); }, nullptr);
  return true;
}

void PosixSystem::SetCursorPos(int x, int y) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return;
  GdkSeat* seat = gdk_display_get_default_seat(display);
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return;
  gdk_device_warp(pointer, gdk_display_get_default_screen(display), x, y);
}

void PosixSystem::Sleep(int ms) {
  if (ms > 0) g_usleep(static_cast<gulong>(ms) * 1000);
}

int64_t PosixSystem::Now() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace gv::gtk
