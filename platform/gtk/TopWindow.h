// Which window a new modal window belongs to: the game's windows register while they are shown,
// and the one the user is working in wins.
#pragma once

#include <gtkmm/dialog.h>
#include <gtkmm/window.h>

namespace gv::gtk {

// The name of the game's windows that have no caption bar (the main menu, the splash, the name
// entries, the match board), as window lists and task switchers show it.
inline constexpr const char* kCaptionlessName = "Gorlids Vrakka";

// Registers `window` as shown on top of the ones registered before it, until it is removed.
void PushTopWindow(Gtk::Window* window);
void RemoveTopWindow(Gtk::Window* window);

// The window that has the keyboard focus, else the last registered one still visible, else null.
Gtk::Window* CurrentTopWindow();

// Runs `dialog` modally, registered as the top window while it runs, and gives its response.
int RunOnTop(Gtk::Dialog& dialog);

// Places `window` the toolkit's way: transient for `parent` when that is shown, and centred on it,
// else centred on the screen. Under a window manager the client area stands where it would without
// one, the frame around it; a compositor that places windows itself is told whose window it is.
void PlaceOver(Gtk::Window& window, Gtk::Window* parent);

}  // namespace gv::gtk
