// The keycode table lives in platform/KeyCodes; here only GDK's event is taken apart.
#include "platform/gtk/KeyMap.h"

#include "platform/KeyCodes.h"

namespace gv::gtk {

int VirtualKeyOf(const GdkEventKey* event) { return keys::VirtualKeyFromKeycode(event->hardware_keycode); }

bool IsPlainKey(const GdkEventKey* event) {
  constexpr unsigned kHeld = GDK_MOD1_MASK | GDK_CONTROL_MASK | GDK_SUPER_MASK | GDK_HYPER_MASK | GDK_META_MASK;
  if (event->state & kHeld) return false;
  if (event->is_modifier) return false;
  if (event->keyval == GDK_KEY_F10) return false;
  return true;
}

}  // namespace gv::gtk
