// Picture screens: a picture with text drawn over it, some click areas, a timer and a key filter.
// Each screen's behaviour is a plain class the tests drive with ticks, keys and clicks; one GTK
// host (platform/gtk/) shows any of them modally.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace gv {

// What a picture screen's behaviour may ask of the window that shows it.
class ScreenHost {
 public:
  virtual ~ScreenHost() = default;
  // Draws onto the window's client area (client pixel positions).
  virtual Screen& Canvas() = 0;
  virtual void SetTimer(int id, int periodMs) = 0;
  virtual void KillTimer(int id) = 0;
  // Closes the window; the modal run returns `result`.
  virtual void Close(int result) = 0;
};

// Results a screen closes with.
constexpr int kResultOk = 1, kResultCancel = 2;

class PictureScreenBehaviour {
 public:
  virtual ~PictureScreenBehaviour() = default;
  // The window's caption; empty for a pop-up without a caption bar.
  virtual std::string Caption() const = 0;
  // Resource id of the picture that fills the client area from (0, 0).
  virtual int PictureId() const = 0;
  // Client size in pixels (the picture's size).
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // The window has opened: start timers, draw the first text.
  virtual void OnInit(ScreenHost& host) = 0;
  virtual void OnTimer(ScreenHost& host, int id) = 0;
  // A key-down with Windows virtual-key code `key`, seen before anything else handles it.
  virtual void OnKey(ScreenHost& host, int key) = 0;
  // A mouse button press at client pixel (x, y).
  virtual void OnClick(ScreenHost& /*host*/, int /*x*/, int /*y*/, bool /*right*/) {}
  // The close box was pressed. Default: close with the cancel result.
  virtual void OnCloseBox(ScreenHost& host) { host.Close(kResultCancel); }
};

}  // namespace gv
