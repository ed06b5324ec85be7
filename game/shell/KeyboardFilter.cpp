// The keyboard filter of the main window: every key-down goes to the game as a Windows virtual-key
// code and is consumed there (Escape, Enter and F1 included, so they neither close the window nor
// reach the menu; Ctrl held changes nothing). Alt, Alt combinations and F10 go on to the window for
// the menu bar. F6 and F11 are the window's own.
#include "game/shell/GameWindow.h"
#include "platform/KeyCodes.h"
#include "platform/gtk/KeyMap.h"

namespace gv {

bool CGameDlg::OnKeyPress(GdkEventKey* event) {
  if (!gtk::IsKeyDown(event)) return false;
  const int key = gtk::VirtualKeyOf(event);
  // F6 switches the sound, F11 fullscreen; the rules never see them.
  if (key == vk::kF1 + 5) {
    SwitchSound(!prefs_.soundOn);
    return true;
  }
  if (key == vk::kF1 + 10) {
    SetFullscreen(!fullscreen_);
    return true;
  }
  // A replay being watched takes its own keys and gives the rules none.
  if (watch_) {
    WatchKey(key);
    return true;
  }
  // The worms' own keys, by their place on the keyboard, reach the rules as the standard ones.
  const int steering = SteeringKeyFor(prefs_.keys, event->hardware_keycode, key);
  input_.Key(steering);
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
