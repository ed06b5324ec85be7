// The keycode table lives in platform/KeyCodes; here only GDK's event is taken apart.
#include "platform/gtk/KeyMap.h"

#include "platform/KeyCodes.h"

namespace gv::gtk {

int VirtualKeyOf(const GdkEventKey* event) {
  return vk::VirtualKeyFromKeycode(event->hardware_keycode);
}

bool IsKeyDown(const GdkEventKey* event) {
  if (event->state & (GDK_MOD1_MASK | GDK_META_MASK)) return false;
  switch (event->keyval) {
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
    case GDK_KEY_F10:
      return false;
    default:
      return true;
  }
}

}  // namespace gv::gtk
