// GDK key events to Windows virtual-key codes, by the key's position (its hardware keycode).
#pragma once

#include <gdk/gdk.h>

namespace gv::gtk {

// The virtual-key code of the key pressed in `event`; 0 for a key the table does not know.
int VirtualKeyOf(const GdkEventKey* event);

// True for key presses the game's keyboard filter takes: no Alt, Ctrl, Super, Hyper or Meta held,
// not F10 (which opens the menu bar), and not a modifier key itself. Alt combinations go on to the
// window, so Alt+G opens the Game menu and mnemonics work.
bool IsPlainKey(const GdkEventKey* event);

}  // namespace gv::gtk
