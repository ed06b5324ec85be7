// Painting a window at once, for the moments the game blocks without looking at the display (the
// wait after the pause screen): what it shows then is what the player keeps seeing.
#pragma once

#include <gtkmm/window.h>

namespace gv::gtk {

// Hands everything pending to the display (a window just closed goes from the screen), then paints
// the whole of `window` from its widgets and hands that over too, without running the main loop.
void PaintNow(Gtk::Window& window);

}  // namespace gv::gtk
