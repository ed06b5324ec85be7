// Which window a new modal window belongs to: the game's windows register while they are shown,
// and the one the user is working in wins.
#pragma once

#include <gtkmm/window.h>

namespace gv::gtk {

// Registers `window` as shown on top of the ones registered before it, until it is removed.
void PushTopWindow(Gtk::Window* window);
void RemoveTopWindow(Gtk::Window* window);

// The window that has the keyboard focus, else the last registered one still visible, else null.
Gtk::Window* CurrentTopWindow();

}  // namespace gv::gtk
