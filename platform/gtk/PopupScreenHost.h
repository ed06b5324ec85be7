// A picture screen without a caption bar (the start-up splash) in a bare GDK window. It creates no
// toolkit widget, so it is on screen before GTK has loaded its theme, which takes longer than the
// rest of the start together; the theme is loaded once the window shows, while the player looks at
// it. Keys, clicks, timers and the window manager's close request go to the behaviour as they do
// in PictureScreenHost.
#pragma once

#include <gdk/gdk.h>
#include <glibmm/main.h>

#include <functional>
#include <memory>

#include "game/frontend/PictureScreen.h"
#include "platform/gtk/ArenaScreen.h"
#include "platform/gtk/GlibTimers.h"
#include "platform/gtk/GtkPictures.h"

namespace gv::gtk {

class PopupScreenHost final : public ScreenHost {
 public:
  // Centred on the monitor under the pointer, like a GTK window placed at the centre.
  PopupScreenHost(GtkPictures& pictures, PictureScreenBehaviour& behaviour);
  ~PopupScreenHost() override;
  PopupScreenHost(const PopupScreenHost&) = delete;
  PopupScreenHost& operator=(const PopupScreenHost&) = delete;

  // Shows the window, runs a nested loop until the behaviour closes it, and returns the result it
  // closed with.
  int Run();

  // Called once the window is mapped (start-up timing reports use it).
  void OnMapped(std::function<void()> mapped) { mapped_ = std::move(mapped); }

  GdkWindow* Window() const { return window_; }

  Screen& Canvas() override { return *canvas_; }
  void SetTimer(int id, int periodMs) override { timers_.SetTimer(id, periodMs); }
  void KillTimer(int id) override { timers_.KillTimer(id); }
  void Close(int result) override;

 private:
  // Sees every event of the program while the window exists: its own window's are handled here,
  // the rest go on to GTK.
  static void OnEvent(GdkEvent* event, gpointer self);
  void Handle(GdkEvent* event);
  void Paint(const cairo_region_t* region);

  PictureScreenBehaviour& behaviour_;
  GdkWindow* window_ = nullptr;
  std::unique_ptr<ArenaScreen> canvas_;
  GlibTimers timers_;
  Glib::RefPtr<Glib::MainLoop> loop_;
  std::function<void()> mapped_;
  bool open_ = false;
  bool themeRequested_ = false;
  int result_ = kResultCancel;
};

}  // namespace gv::gtk
