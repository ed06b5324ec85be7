// The stack of the game's shown windows.
#include "platform/gtk/TopWindow.h"

#include <algorithm>
#include <vector>

#include "platform/gtk/DisplayMode.h"

namespace gv::gtk {
namespace {

std::vector<Gtk::Window*>& Stack() {
  static std::vector<Gtk::Window*> stack;
  return stack;
}

}  // namespace

void PushTopWindow(Gtk::Window* window) {
  RemoveTopWindow(window);
  Stack().push_back(window);
}

void RemoveTopWindow(Gtk::Window* window) {
  auto& stack = Stack();
  stack.erase(std::remove(stack.begin(), stack.end(), window), stack.end());
}

int RunOnTop(Gtk::Dialog& dialog) {
  PushTopWindow(&dialog);
  // F11 switches fullscreen over every dialog and message box too, before the dialog sees it.
  sigc::connection f11 = dialog.signal_key_press_event().connect(
      [](GdkEventKey* event) { return TakeFullscreenKey(event); }, false);
  const int response = dialog.run();
  f11.disconnect();
  RemoveTopWindow(&dialog);
  return response;
}

void PlaceOver(Gtk::Window& window, Gtk::Window* parent) {
  if (parent && parent->get_visible()) {
    window.set_transient_for(*parent);
    window.set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
  } else {
    window.set_position(Gtk::WIN_POS_CENTER);
  }
  window.set_gravity(Gdk::GRAVITY_STATIC);
}

Gtk::Window* CurrentTopWindow() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_visible() && window->is_active() &&
        window->get_window_type() == Gtk::WINDOW_TOPLEVEL)
      return window;
  auto& stack = Stack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if ((*it)->get_visible()) return *it;
  return nullptr;
}

}  // namespace gv::gtk
