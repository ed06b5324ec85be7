// GDK key events to Windows virtual-key codes, by the key's position (its hardware keycode).
#pragma once

#include <gdk/gdk.h>

namespace gv::gtk {

// The virtual-key code of the key pressed in `event`; 0 for a key the table does not know.
int VirtualKeyOf(const GdkEventKey* event);

// True for the plain key-downs, which the keyboard filters take:
// every key, Shift, Ctrl and the modifier keys themselves included, except Alt (or Meta), any key
// pressed with Alt held, and F10. Those are the system keys that drive the menu bar, so they go on
// to the window: Alt+G opens the Game menu and the mnemonics work.
bool IsKeyDown(const GdkEventKey* event);

}  // namespace gv::gtk
