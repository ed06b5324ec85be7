// The bare pop-up window: a GDK toplevel of the picture's size with the splash type hint and no
// decorations, painted from the canvas on each expose.
#include "platform/gtk/PopupScreenHost.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/gtk/KeyMap.h"

namespace gv::gtk {
namespace {

// The work area of the monitor the pointer is on (the whole screen when that is unknown).
GdkRectangle WorkAreaUnderPointer(GdkDisplay* display) {
  GdkMonitor* monitor = nullptr;
  if (GdkSeat* seat = gdk_display_get_default_seat(display)) {
    if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) {
      int x = 0, y = 0;
      gdk_device_get_position(pointer, nullptr, &x, &y);
      monitor = gdk_display_get_monitor_at_point(display, x, y);
    }
  }
  if (!monitor) monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, 0, 0};
  if (monitor) gdk_monitor_get_workarea(monitor, &area);
  return area;
}

// Every event to GTK, as the handler gtk_init installs does.
void ToGtk(GdkEvent* event, gpointer) { gtk_main_do_event(event); }
void RestoreGtkEvents() { gdk_event_handler_set(&ToGtk, nullptr, nullptr); }

}  // namespace

PopupScreenHost::PopupScreenHost(GtkPictures& pictures, PictureScreenBehaviour& behaviour)
    : behaviour_(behaviour), timers_([this](int id) {
        if (open_) behaviour_.OnTimer(*this, id);
      }) {
  const int w = std::max(behaviour_.ClientWidth(), 1), h = std::max(behaviour_.ClientHeight(), 1);
  GdkDisplay* display = gdk_display_get_default();
  const GdkRectangle area = WorkAreaUnderPointer(display);

  GdkWindowAttr attributes{};
  attributes.window_type = GDK_WINDOW_TOPLEVEL;
  attributes.wclass = GDK_INPUT_OUTPUT;
  attributes.width = w;
  attributes.height = h;
  attributes.x = area.x + std::max(0, (area.width - w) / 2);
  attributes.y = area.y + std::max(0, (area.height - h) / 2);
  attributes.type_hint = GDK_WINDOW_TYPE_HINT_SPLASHSCREEN;
  attributes.event_mask = GDK_EXPOSURE_MASK | GDK_STRUCTURE_MASK | GDK_KEY_PRESS_MASK |
                          GDK_BUTTON_PRESS_MASK;
  window_ = gdk_window_new(nullptr, &attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_TYPE_HINT);
  gdk_window_set_title(window_, "");
  gdk_window_set_decorations(window_, static_cast<GdkWMDecoration>(0));
  gdk_window_set_modal_hint(window_, TRUE);
  // Not resizable, and placed where asked.
  GdkGeometry geometry{};
  geometry.min_width = geometry.max_width = w;
  geometry.min_height = geometry.max_height = h;
  gdk_window_set_geometry_hints(window_, &geometry,
                                static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE |
                                                            GDK_HINT_POS | GDK_HINT_USER_POS));

  canvas_ = std::make_unique<ArenaScreen>(pictures, window_, w, h);
  canvas_->DrawPicture(behaviour_.PictureId(), 0, 0);
  gdk_event_handler_set(&PopupScreenHost::OnEvent, this, nullptr);
}

PopupScreenHost::~PopupScreenHost() {
  open_ = false;
  timers_.KillAll();
  RestoreGtkEvents();
  canvas_.reset();
  if (window_) gdk_window_destroy(window_);
}

int PopupScreenHost::Run() {
  open_ = true;
  result_ = kResultCancel;
  loop_ = Glib::MainLoop::create(false);
  gdk_window_show(window_);
  behaviour_.OnInit(*this);
  if (open_) loop_->run();
  return result_;
}

void PopupScreenHost::Close(int result) {
  if (!open_) return;
  open_ = false;
  result_ = result;
  timers_.KillAll();
  gdk_window_hide(window_);
  if (loop_) loop_->quit();
}

void PopupScreenHost::OnEvent(GdkEvent* event, gpointer self) {
  auto* host = static_cast<PopupScreenHost*>(self);
  if (event->any.window == host->window_) host->Handle(event);
  else gtk_main_do_event(event);
}

void PopupScreenHost::Handle(GdkEvent* event) {
  switch (event->type) {
    case GDK_EXPOSE:
      Paint(event->expose.region);
      break;
    case GDK_MAP:
      if (mapped_) mapped_();
      if (!themeRequested_) {
        themeRequested_ = true;
        // The first widget would load the theme; do it now, after the window has come up.
        Glib::signal_idle().connect_once([] { gtk_settings_get_default(); });
      }
      break;
    case GDK_KEY_PRESS:
      if (open_ && IsKeyDown(&event->key)) behaviour_.OnKey(*this, VirtualKeyOf(&event->key));
      break;
    case GDK_BUTTON_PRESS:
      if (open_ && (event->button.button == 1 || event->button.button == 3)) {
        int x = 0, y = 0;
        canvas_->ToSurface(event->button.x, event->button.y, x, y);
        behaviour_.OnClick(*this, x, y, event->button.button == 3);
      }
      break;
    case GDK_DELETE:
      if (open_) behaviour_.OnCloseBox(*this);
      break;
    default:
      break;
  }
}

void PopupScreenHost::Paint(const cairo_region_t* region) {
  GdkDrawingContext* context = gdk_window_begin_draw_frame(window_, region);
  auto cr = Cairo::RefPtr<Cairo::Context>(
      new Cairo::Context(gdk_drawing_context_get_cairo_context(context), false));
  canvas_->OnDraw(cr);
  gdk_window_end_draw_frame(window_, context);
}

}  // namespace gv::gtk
