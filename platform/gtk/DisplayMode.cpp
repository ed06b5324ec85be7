// The window scale through GDK's X backend, the work area through the primary monitor.
#include "platform/gtk/DisplayMode.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <map>
#include <utility>

namespace gv::gtk {
namespace {

std::function<void()>& FullscreenSwitch() {
  static std::function<void()> flip;
  return flip;
}

std::map<int, std::function<void()>>& Followers() {
  static std::map<int, std::function<void()>> followers;
  return followers;
}

bool& Fullscreen() {
  static bool on = false;
  return on;
}

GdkMonitor* PrimaryMonitor(GdkDisplay* display) {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0)
    monitor = gdk_display_get_monitor(display, 0);
  return monitor;
}

}  // namespace

int FitScale(int wanted, int areaWidth, int areaHeight, int width, int height) {
  if (width <= 0 || height <= 0) return 1;
  for (int s = std::max(wanted, 1); s > 1; --s)
    if (width * s <= areaWidth && height * s <= areaHeight) return s;
  return 1;
}

bool WorkArea(int& width, int& height) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return false;
  GdkMonitor* monitor = PrimaryMonitor(display);
  if (!monitor) return false;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  // GDK reports it in the windows' own (scaled) pixels.
  const int scale = std::max(gdk_monitor_get_scale_factor(monitor), 1);
  width = area.width * scale;
  height = area.height * scale;
  return width > 0 && height > 0;
}

bool SetWindowScale(int scale) {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* display = gdk_display_get_default();
  if (display && GDK_IS_X11_DISPLAY(display)) {
    gdk_x11_display_set_window_scale(display, std::max(scale, 1));
    return true;
  }
#endif
  (void)scale;
  return false;
}

int WindowScale() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return 1;
  GdkMonitor* monitor = PrimaryMonitor(display);
  return monitor ? std::max(gdk_monitor_get_scale_factor(monitor), 1) : 1;
}

void SetPictureScreensFullscreen(bool on) {
  if (Fullscreen() == on) return;
  Fullscreen() = on;
  // A copy: a follower may come or go while they are told.
  const auto followers = Followers();
  for (const auto& [id, changed] : followers)
    if (Followers().count(id)) changed();
}

int FollowPictureScreensFullscreen(std::function<void()> changed) {
  static int next = 0;
  Followers()[++next] = std::move(changed);
  return next;
}

void ForgetPictureScreensFullscreen(int follower) { Followers().erase(follower); }
bool PictureScreensFullscreen() { return Fullscreen(); }

void SetFullscreenSwitch(std::function<void()> flip) { FullscreenSwitch() = std::move(flip); }

bool TakeFullscreenKey(const GdkEventKey* event) {
  if (!event || event->type != GDK_KEY_PRESS || event->keyval != GDK_KEY_F11) return false;
  // A copy: the switch may set a new one while it runs.
  const std::function<void()> flip = FullscreenSwitch();
  if (!flip) return false;
  flip();
  return true;
}

}  // namespace gv::gtk
