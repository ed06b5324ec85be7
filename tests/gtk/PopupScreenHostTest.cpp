// The bare pop-up window of the splash: it has the picture's size and shows the picture, events
// that come through the display's queue reach the behaviour (keys as virtual-key codes, the close
// request), timers tick until the behaviour closes it, and GTK's own windows keep getting their
// events while it is open and after it has gone.
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "game/resources/Pictures.h"
#include "platform/gtk/PopupScreenHost.h"
#include "tests/gtk/GtkTestSupport.h"

namespace gv::gtk {
namespace {

class ScriptedPopup : public PictureScreenBehaviour {
 public:
  std::vector<std::string> log;
  int closeAfterTicks = -1;

  std::string Caption() const override { return ""; }
  int PictureId() const override { return pic::kSplash; }
  int ClientWidth() const override { return 350; }
  int ClientHeight() const override { return 150; }
  void OnInit(ScreenHost& host) override {
    log.push_back("init");
    host.SetTimer(1, 20);
  }
  void OnTimer(ScreenHost& host, int id) override {
    log.push_back("tick " + std::to_string(id));
    if (--closeAfterTicks == 0) host.Close(7);
  }
  void OnKey(ScreenHost& host, int key) override {
    log.push_back("key " + std::to_string(key));
    if (key == 27) host.Close(kResultCancel);
  }
};

// Puts an event for `window` on the display's queue, as the X server's would arrive.
void Queue(GdkWindow* window, GdkEventType type, guint16 keycode = 0, guint keyval = 0,
           bool modifier = false) {
  GdkEvent* event = gdk_event_new(type);
  event->any.window = static_cast<GdkWindow*>(g_object_ref(window));
  event->any.send_event = TRUE;
  if (type == GDK_KEY_PRESS) {
    event->key.time = GDK_CURRENT_TIME;
    event->key.hardware_keycode = keycode;
    event->key.keyval = keyval;
    event->key.is_modifier = modifier;
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  }
  gdk_display_put_event(gdk_display_get_default(), event);
  gdk_event_free(event);
}

uint32_t PixelOf(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
}

TEST(PopupScreenHost, ShowsThePictureAtItsSizeAndTicksUntilTheBehaviourCloses) {
  gtktest::EnsureGtk();
  GtkPictures pictures;
  ScriptedPopup popup;
  popup.closeAfterTicks = 3;
  PopupScreenHost host(pictures, popup);
  int width = 0, height = 0;
  host.OnMapped([&] {
    width = gdk_window_get_width(host.Window());
    height = gdk_window_get_height(host.Window());
  });
  EXPECT_EQ(host.Run(), 7);
  EXPECT_EQ(popup.log, (std::vector<std::string>{"init", "tick 1", "tick 1", "tick 1"}));
  EXPECT_EQ(width, 350);
  EXPECT_EQ(height, 150);
  EXPECT_FALSE(gdk_window_is_visible(host.Window()));
  auto shot = static_cast<ArenaScreen&>(host.Canvas()).Snapshot();
  for (auto [x, y] : {std::pair{0, 0}, {175, 75}, {349, 149}})
    EXPECT_EQ(PixelOf(shot->cobj(), x, y), PixelOf(pictures.Raw(pic::kSplash), x, y));
}

TEST(PopupScreenHost, QueuedKeysAndTheCloseRequestReachTheBehaviourAndGtkWindowsStillGetTheirs) {
  gtktest::EnsureGtk();
  GtkPictures pictures;
  Gtk::Window other;
  other.show();
  int otherKeys = 0;
  other.signal_key_press_event().connect([&](GdkEventKey*) { return ++otherKeys, true; }, false);
  {
    ScriptedPopup popup;
    PopupScreenHost host(pictures, popup);
    host.OnMapped([&] {
      Glib::signal_timeout().connect_once(
          [&] {
            Queue(host.Window(), GDK_KEY_PRESS, 36, GDK_KEY_Return);
            Queue(host.Window(), GDK_KEY_PRESS, 38, GDK_KEY_q);  // the AZERTY "A" position: VK 'A'
            Queue(host.Window(), GDK_KEY_PRESS, 50, GDK_KEY_Shift_L,
                  true);  // a key-down like any other
            Queue(host.Window(), GDK_KEY_PRESS, 64, GDK_KEY_Alt_L, true);  // a system key: not one
            Queue(other.get_window()->gobj(), GDK_KEY_PRESS, 38, GDK_KEY_a);
            Queue(host.Window(), GDK_KEY_PRESS, 9, GDK_KEY_Escape);
          },
          10);
    });
    EXPECT_EQ(host.Run(), kResultCancel);
    EXPECT_EQ(popup.log,
              (std::vector<std::string>{"init", "key 13", "key 65", "key 16", "key 27"}));
    EXPECT_EQ(otherKeys, 1);

    // The window manager's close request goes to the behaviour: its default closes with Cancel.
    ScriptedPopup second;
    PopupScreenHost closing(pictures, second);
    closing.OnMapped([&] {
      Glib::signal_timeout().connect_once([&] { Queue(closing.Window(), GDK_DELETE); }, 10);
    });
    EXPECT_EQ(closing.Run(), kResultCancel);
  }
  // Both pop-ups are gone: GTK handles every event again.
  Queue(other.get_window()->gobj(), GDK_KEY_PRESS, 38, GDK_KEY_a);
  EXPECT_TRUE(gtktest::RunUntil([&] { return otherKeys == 2; }, 1000));
}

}  // namespace
}  // namespace gv::gtk
