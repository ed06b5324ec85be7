// Shows any picture screen behaviour as a modal window: its picture fills the client area, text the
// behaviour draws goes onto a backing surface (so it survives an expose), and its timers, keys,
// clicks and close box are handed to it.
#pragma once

#include <glibmm/main.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>

#include "platform/PictureScreen.h"
#include "platform/gtk/ArenaScreen.h"
#include "platform/gtk/GlibTimers.h"
#include "platform/gtk/GtkPictures.h"

namespace gv::gtk {

class PictureScreenHost final : public ScreenHost {
 public:
  // `parent` null: centred on the screen.
  PictureScreenHost(GtkPictures& pictures, PictureScreenBehaviour& behaviour, Gtk::Window* parent);
  ~PictureScreenHost() override;
  PictureScreenHost(const PictureScreenHost&) = delete;
  PictureScreenHost& operator=(const PictureScreenHost&) = delete;

  // Shows the window, runs a nested loop until the behaviour closes it, and returns the result it
  // closed with.
  int Run();

  // Called once the window is mapped (start-up timing reports use it).
  void OnMapped(std::function<void()> mapped) { mapped_ = std::move(mapped); }

  Gtk::Window& Window() { return window_; }

  Screen& Canvas() override { return *canvas_; }
  void SetTimer(int id, int periodMs) override { timers_.SetTimer(id, periodMs); }
  void KillTimer(int id) override { timers_.KillTimer(id); }
  void Close(int result) override;

 private:
  // How long a screen waits for its first frame to be shown before its behaviour starts anyway.
  static constexpr int kFirstFrameWaitMs = 5000;

  void AwaitFirstFrame();
  // Fullscreen or not, as the picture screens are now.
  void FollowFullscreen();
  bool OnKeyPress(GdkEventKey* event);
  bool OnButtonPress(GdkEventButton* event);
  bool OnDelete(GdkEventAny* event);

  GtkPictures& pictures_;
  PictureScreenBehaviour& behaviour_;
  int pictureId_;
  Gtk::Window* parent_;
  Gtk::Window window_;
  Gtk::DrawingArea area_;
  std::unique_ptr<ArenaScreen> canvas_;
  GlibTimers timers_;
  Glib::RefPtr<Glib::MainLoop> loop_;
  std::function<void()> mapped_;
  bool open_ = false;
  bool fullscreen_ = false;
  int follower_ = 0;  // its place among those told of a new fullscreen
  Gdk::WindowTypeHint hint_ = Gdk::WINDOW_TYPE_HINT_DIALOG;  // its kind when not fullscreen
  int result_ = kResultCancel;
};

}  // namespace gv::gtk
