// Sends keys to the X server over one connection, as a keyboard does: reads key names (X keysym
// names: "Up", "space", "Return"), one a line, from standard input and presses and releases each
// through the XTEST extension. A line "sync" waits until the server has taken everything sent so
// far and answers "synced". For the figures scripts, where a process started per key (xdotool)
// would cost the X server more than the key itself.
//   xtest_keys < keys
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <iostream>
#include <string>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xtest_keys: cannot open the display\n");
    return 2;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "xtest_keys: the X server has no XTEST\n");
    return 2;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    if (line == "sync") {
      XSync(display, False);
      std::cout << "synced" << std::endl;
      continue;
    }
    const KeySym sym = XStringToKeysym(line.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (!code) {
      std::fprintf(stderr, "xtest_keys: no key '%s'\n", line.c_str());
      continue;
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
  }
  XCloseDisplay(display);
  return 0;
}
