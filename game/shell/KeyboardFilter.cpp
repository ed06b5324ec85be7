// The keyboard filter of the main window: every key-down goes to the game as a Windows virtual-key
// code and is consumed there (Escape, Enter and F1 included, so they neither close the window nor
// reach the menu; Ctrl held changes nothing). Alt, Alt combinations and F10 go on to the window for
// the menu bar.
#include "game/shell/GameWindow.h"
#include "platform/gtk/KeyMap.h"

namespace gv {

bool CGameDlg::OnKeyPress(GdkEventKey* event) {
  if (!gtk::IsKeyDown(event)) return false;
  if (NetKey(gtk::VirtualKeyOf(event))) return true;
  game_.OnKeyDown(gtk::VirtualKeyOf(event));
  return true;
}

// Mouse buttons on the arena: the demo's mouse (it acts only while the demo runs).
bool CGameDlg::OnArenaButtonPress(GdkEventButton* event) {
  if (event->type != GDK_BUTTON_PRESS || (event->button != 1 && event->button != 3)) return false;
  int x = 0, y = 0;
  screen_.ToSurface(event->x, event->y, x, y);
  wired_.computer.OnMouseDown(x, y, event->button == 3);
  return false;
}

}  // namespace gv
