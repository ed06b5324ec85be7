// An expose of the whole window, handled on the spot: GTK paints it as it paints any expose.
#include "platform/gtk/PaintNow.h"

#include <gtk/gtk.h>

namespace gv::gtk {

void PaintNow(Gtk::Window& window) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return;
  gdk_display_flush(display);
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window.gobj()));
  if (gdkWindow && window.get_visible() && gdk_window_is_viewable(gdkWindow)) {
    GdkEvent* expose = gdk_event_new(GDK_EXPOSE);
    expose->expose.window = GDK_WINDOW(g_object_ref(gdkWindow));
    expose->expose.send_event = TRUE;
    expose->expose.area = {0, 0, gdk_window_get_width(gdkWindow), gdk_window_get_height(gdkWindow)};
    expose->expose.region = cairo_region_create_rectangle(&expose->expose.area);
    gtk_main_do_event(expose);
    gdk_event_free(expose);  // also lets go of the region and the window
  }
  gdk_display_flush(display);
}

}  // namespace gv::gtk
