// Which key presses the main window's filter takes for the game, and which go on to the window.
#include <gtest/gtest.h>

#include "platform/gtk/KeyMap.h"

namespace gv::gtk {
namespace {

GdkEventKey Key(guint16 keycode, guint keyval, guint state = 0, bool modifier = false) {
  GdkEventKey event{};
  event.type = GDK_KEY_PRESS;
  event.hardware_keycode = keycode;
  event.keyval = keyval;
  event.state = state;
  event.is_modifier = modifier;
  return event;
}

TEST(KeyMap, KeyDownsGoToTheGameAndAltCombinationsAndF10ToTheWindow) {
  struct Case {
    GdkEventKey event;
    bool keyDown;
    const char* what;
  };
  const Case cases[] = {
      {Key(111, GDK_KEY_Up), true, "Up"},
      {Key(111, GDK_KEY_Up, GDK_SHIFT_MASK), true, "Shift+Up"},
      {Key(80, GDK_KEY_KP_8, GDK_MOD2_MASK), true, "keypad 8 with Num Lock"},
      {Key(9, GDK_KEY_Escape), true, "Escape"},
      {Key(36, GDK_KEY_Return), true, "Enter"},
      {Key(67, GDK_KEY_F1), true, "F1"},
      {Key(25, GDK_KEY_w, GDK_CONTROL_MASK), true, "Ctrl+W still turns the orange worm"},
      {Key(65, GDK_KEY_space, GDK_CONTROL_MASK), true, "Ctrl+Space still pauses"},
      {Key(50, GDK_KEY_Shift_L, 0, true), true, "Shift itself (it ends the demo)"},
      {Key(37, GDK_KEY_Control_L, 0, true), true, "Ctrl itself"},
      {Key(42, GDK_KEY_g, GDK_MOD1_MASK), false, "Alt+G opens the Game menu"},
      {Key(42, GDK_KEY_g, GDK_MOD1_MASK | GDK_META_MASK), false,
       "Alt+G where Meta shares Alt's bit"},
      {Key(76, GDK_KEY_F10), false, "F10 opens the menu bar"},
      {Key(64, GDK_KEY_Alt_L, 0, true), false, "Alt itself"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsKeyDown(&c.event), c.keyDown) << c.what;
}

TEST(KeyMap, TheVirtualKeyComesFromThePositionNotTheLetter) {
  GdkEventKey azertyA = Key(24, GDK_KEY_a);  // "A" printed where QWERTY has Q
  GdkEventKey azertyQ = Key(38, GDK_KEY_q);  // "Q" printed where QWERTY has A
  EXPECT_EQ(VirtualKeyOf(&azertyA), 'Q');
  EXPECT_EQ(VirtualKeyOf(&azertyQ), 'A');
  GdkEventKey keypadUp = Key(80, GDK_KEY_KP_Up);  // keypad 8 with Num Lock off
  EXPECT_EQ(VirtualKeyOf(&keypadUp), 104);
}

}  // namespace
}  // namespace gv::gtk
