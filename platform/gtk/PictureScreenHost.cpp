// The modal picture window: a caption bar when the behaviour has a caption, a bare pop-up when not;
// the client area is exactly the picture.
#include "platform/gtk/PictureScreenHost.h"

#include <gdk/gdkwayland.h>
#include <glibmm/main.h>

#include "platform/gtk/DisplayMode.h"
#include "platform/gtk/KeyMap.h"
#include "platform/gtk/TopWindow.h"

namespace gv::gtk {

PictureScreenHost::PictureScreenHost(GtkPictures& pictures, PictureScreenBehaviour& behaviour,
                                     Gtk::Window* parent)
    : pictures_(pictures),
      behaviour_(behaviour),
      pictureId_(behaviour.PictureId()),
      parent_(parent),
      timers_([this](int id) {
        if (open_) behaviour_.OnTimer(*this, id);
      }) {
  const int w = behaviour_.ClientWidth(), h = behaviour_.ClientHeight();
  canvas_ = std::make_unique<ArenaScreen>(pictures, area_, w, h);
  canvas_->DrawPicture(pictureId_, 0, 0);

  const std::string caption = behaviour_.Caption();
  // A screen without a caption bar still has a name in the desktop's window lists.
  window_.set_title(caption.empty() ? kCaptionlessName : caption);
  window_.set_decorated(!caption.empty());
  hint_ = caption.empty() ? Gdk::WINDOW_TYPE_HINT_SPLASHSCREEN : Gdk::WINDOW_TYPE_HINT_DIALOG;
  window_.set_type_hint(hint_);
  window_.set_resizable(false);
  window_.set_modal(true);
  window_.set_skip_taskbar_hint(!caption.empty());
  PlaceOver(window_, parent_);
  area_.set_size_request(w, h);
  area_.add_events(Gdk::BUTTON_PRESS_MASK);
  area_.signal_button_press_event().connect(
      sigc::mem_fun(*this, &PictureScreenHost::OnButtonPress));
  window_.add(area_);
  area_.show();
  // Before any default handling: the behaviour sees every key first.
  window_.signal_key_press_event().connect(sigc::mem_fun(*this, &PictureScreenHost::OnKeyPress),
                                           false);
  window_.signal_delete_event().connect(sigc::mem_fun(*this, &PictureScreenHost::OnDelete));
  FollowFullscreen();
  follower_ = FollowPictureScreensFullscreen([this] { FollowFullscreen(); });
  window_.signal_map_event().connect([this](GdkEventAny*) {
    if (mapped_) mapped_();
    return false;
  });
}

PictureScreenHost::~PictureScreenHost() {
  ForgetPictureScreensFullscreen(follower_);
  open_ = false;
  timers_.KillAll();
  RemoveTopWindow(&window_);
  // A screen's picture is as large as the screen and shown once in a while: decoded again the next
  // time rather than kept while the game plays.
  pictures_.Forget(pictureId_);
}

int PictureScreenHost::Run() {
  open_ = true;
  result_ = kResultCancel;
  loop_ = Glib::MainLoop::create(false);
  window_.show();
  AwaitFirstFrame();
  PushTopWindow(&window_);
  behaviour_.OnInit(*this);
  if (open_) loop_->run();
  return result_;
}

// A Wayland compositor stacks a window where it first shows a frame of it: a box the behaviour
// opens at once (the welcome over the menu) would stand under this window if its frame came first,
// so the behaviour starts once this window's first frame has gone out. (An X window manager keeps a
// transient box over its parent whatever the order.) Nothing of this window can take input before
// that frame: it is not on screen yet.
void PictureScreenHost::AwaitFirstFrame() {
  if (!GDK_IS_WAYLAND_DISPLAY(window_.get_display()->gobj())) return;
  bool drawn = false, late = false;
  // Before the canvas's own handler, which ends the emission.
  sigc::connection drawing = area_.signal_draw().connect(
      [&drawn](const Cairo::RefPtr<Cairo::Context>&) {
        drawn = true;
        return false;
      },
      false);
  sigc::connection waiting = Glib::signal_timeout().connect(
      [&late] {
        late = true;
        return false;
      },
      kFirstFrameWaitMs);
  // The frame is committed in the same turn of the loop as its drawing.
  const auto context = Glib::MainContext::get_default();
  while (!drawn && !late) context->iteration(true);
  drawing.disconnect();
  waiting.disconnect();
}

void PictureScreenHost::Close(int result) {
  if (!open_) return;
  open_ = false;
  result_ = result;
  timers_.KillAll();
  RemoveTopWindow(&window_);
  window_.hide();
  if (loop_) loop_->quit();
}

// Fullscreen, the picture is drawn at the largest whole scale that fits, centred on black. A window
// manager leaves a splash or a dialog at its size (a normal window it fills), and the kind of a
// window counts only when it is mapped: one on screen is taken down and shown again as the other.
void PictureScreenHost::FollowFullscreen() {
  const bool on = PictureScreensFullscreen();
  if (on == fullscreen_) return;
  fullscreen_ = on;
  const bool shown = window_.get_visible();
  if (shown) window_.hide();
  if (on) {
    window_.set_type_hint(Gdk::WINDOW_TYPE_HINT_NORMAL);
    window_.set_resizable(true);
    window_.fullscreen();
  } else {
    window_.unfullscreen();
    window_.set_resizable(false);
    window_.set_type_hint(hint_);
  }
  if (!shown) return;
  window_.show();
  // A dialog that stood over it (F11 in Preferences over the menu) stays over it.
  if (Gtk::Window* top = CurrentTopWindow(); top && top != &window_ && top->get_visible())
    top->present();
}

bool PictureScreenHost::OnKeyPress(GdkEventKey* event) {
  if (!open_) return true;
  if (!IsKeyDown(event)) return false;
  // F11 switches fullscreen here too (the screen follows), and is no key of the screen's.
  if (TakeFullscreenKey(event)) return true;
  behaviour_.OnKey(*this, VirtualKeyOf(event));
  return true;
}

bool PictureScreenHost::OnButtonPress(GdkEventButton* event) {
  if (!open_ || event->type != GDK_BUTTON_PRESS) return true;
  if (event->button != 1 && event->button != 3) return true;
  int x = 0, y = 0;
  canvas_->ToSurface(event->x, event->y, x, y);
  behaviour_.OnClick(*this, x, y, event->button == 3);
  return true;
}

bool PictureScreenHost::OnDelete(GdkEventAny*) {
  if (open_) behaviour_.OnCloseBox(*this);
  return true;
}

}  // namespace gv::gtk
