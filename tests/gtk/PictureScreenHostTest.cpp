// The modal picture window: its size and caption come from the behaviour, keys reach the behaviour
// as virtual-key codes before anything else, timers tick, the close box asks the behaviour, and Run
// returns what the behaviour closed with.
#include <gtest/gtest.h>

#include <vector>

#include "game/resources/Pictures.h"
#include "platform/gtk/PictureScreenHost.h"
#include "tests/gtk/GtkTestSupport.h"

namespace gv::gtk {
namespace {

class ScriptedScreen : public PictureScreenBehaviour {
 public:
  std::string caption = "Test";
  std::vector<std::string> log;
  std::function<void(ScreenHost&, int)> onKey;
  int closeAfterTicks = -1;

  std::string Caption() const override { return caption; }
  int PictureId() const override { return pic::kGetReady; }
  int ClientWidth() const override { return 236; }
  int ClientHeight() const override { return 136; }
  void OnInit(ScreenHost& host) override {
    log.push_back("init");
    host.SetTimer(1, 20);
    host.Canvas().DrawText(109, 60, " 3 ", {255, 0, 0}, true, {0, 0, 0});
  }
  void OnTimer(ScreenHost& host, int id) override {
    log.push_back("tick " + std::to_string(id));
    if (--closeAfterTicks == 0) host.Close(7);
  }
  void OnKey(ScreenHost& host, int key) override {
    log.push_back("key " + std::to_string(key));
    if (onKey) onKey(host, key);
  }
};

// Sends a key press with X keycode `keycode` to `window`, as the X server would.
void PressKey(Gtk::Window& window, guint16 keycode, guint keyval, bool modifier = false) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = static_cast<GdkWindow*>(g_object_ref(window.get_window()->gobj()));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.hardware_keycode = keycode;
  event->key.keyval = keyval;
  event->key.is_modifier = modifier;
  gdk_event_set_device(
      event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

TEST(PictureScreenHost, TimersTickUntilTheBehaviourClosesAndRunReturnsItsResult) {
  gtktest::EnsureGtk();
  GtkPictures pictures;
  ScriptedScreen screen;
  screen.closeAfterTicks = 3;
  PictureScreenHost host(pictures, screen, nullptr);
  int width = 0, height = 0;
  std::string title;
  bool decorated = false;
  host.OnMapped([&] {
    host.Window().get_size(width, height);
    title = host.Window().get_title();
    decorated = host.Window().get_decorated();
  });
  EXPECT_EQ(host.Run(), 7);
  EXPECT_EQ(screen.log, (std::vector<std::string>{"init", "tick 1", "tick 1", "tick 1"}));
  EXPECT_EQ(width, 236);
  EXPECT_EQ(height, 136);
  EXPECT_EQ(title, "Test");
  EXPECT_TRUE(decorated);
  EXPECT_FALSE(host.Window().get_visible());
}

TEST(PictureScreenHost, KeysReachTheBehaviourAsVirtualKeysBeforeAnyDefaultHandling) {
  gtktest::EnsureGtk();
  GtkPictures pictures;
  ScriptedScreen screen;
  screen.caption = "";  // a pop-up without a caption bar, as the splash
  std::vector<int> keys;
  screen.onKey = [&](ScreenHost& host, int key) {
    keys.push_back(key);
    if (key == 27) host.Close(kResultCancel);
  };
  PictureScreenHost host(pictures, screen, nullptr);
  host.OnMapped([&] {
    EXPECT_FALSE(host.Window().get_decorated());
    // Enter would activate a default widget, Escape close a dialog: the behaviour sees both first.
    Glib::signal_timeout().connect_once(
        [&] {
          PressKey(host.Window(), 36, GDK_KEY_Return);
          PressKey(host.Window(), 38, GDK_KEY_q);  // the AZERTY "A" position: VK 'A'
          PressKey(host.Window(), 50, GDK_KEY_Shift_L,
                   true);  // Shift alone is a key-down too (it ends a pause)
          PressKey(host.Window(), 64, GDK_KEY_Alt_L, true);  // Alt is a system key, for the window
          PressKey(host.Window(), 9, GDK_KEY_Escape);
        },
        10);
  });
  EXPECT_EQ(host.Run(), kResultCancel);
  EXPECT_EQ(keys, (std::vector<int>{13, 65, 16, 27}));
}

TEST(PictureScreenHost, TheCloseBoxAsksTheBehaviourAndTheCanvasKeepsItsText) {
  gtktest::EnsureGtk();
  GtkPictures pictures;
  ScriptedScreen screen;
  PictureScreenHost host(pictures, screen, nullptr);
  host.OnMapped([&] {
    Glib::signal_timeout().connect_once(
        [&] {
          GdkEvent* event = gdk_event_new(GDK_DELETE);
          event->any.window =
              static_cast<GdkWindow*>(g_object_ref(host.Window().get_window()->gobj()));
          gtk_main_do_event(event);
          gdk_event_free(event);
        },
        10);
  });
  EXPECT_EQ(host.Run(), kResultCancel);  // the default close box handling
  auto& canvas = static_cast<ArenaScreen&>(host.Canvas());
  // The picture fills the canvas and the text drawn at opening is on it.
  auto shot = canvas.Snapshot();
  const auto* data = shot->get_data();
  const int stride = shot->get_stride();
  int red = 0;
  for (int y = 60; y < 76; ++y)
    for (int x = 109; x < 133; ++x) {
      const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xffffff;
      red += (p >> 16) > 128 && ((p >> 8) & 0xff) < 64;
    }
  EXPECT_GT(red, 10);
}

}  // namespace
}  // namespace gv::gtk
