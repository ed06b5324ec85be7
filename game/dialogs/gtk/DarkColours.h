// The dark colour scheme of the game's dialogs: black everywhere, the dialog's own text green
// (0, 255, 0), static text red (255, 0, 0), push buttons as the desktop draws them, and the edit
// fields in the colour each dialog chooses. One style sheet serves every dialog.
#pragma once

#include <gtkmm/widget.h>

namespace gv::gtk {

enum class EditColour {
  Green,    // green text on black (name entry, match board, setup dialogs)
  Red,      // red text on black (first-place message)
  Default,  // the desktop's own edit colours
};

// Puts `dialog` (and everything in it) into the dark scheme. Call once, before it is shown.
// Labels count as static text; a label that should show the dialog's own green takes the style
// class "gv-dialog-text". More classes for what is inside: "gv-big-font" (the 16-pixel bold font
// of the name fields), "gv-borderless" (an edit field without border); on the dialog itself
// "gv-serif" (labels in the 10-point serif face).
void ApplyDarkColours(Gtk::Widget& dialog, EditColour edits);

// Adds the style sheet `css` to the default screen at `priority`, once for the run (the same
// sheet asked for again adds nothing). Nothing is added while there is no screen.
void InstallStyleSheet(const char* css, int priority);

}  // namespace gv::gtk
