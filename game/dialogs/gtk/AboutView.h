// The About box on GTK: the credits and the system's memory and disk space under the worm with the
// program icon in its mouth, and over it all a clear layer where the hidden game draws.
#pragma once

#include <gdk/gdk.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/fixed.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <memory>
#include <string>

#include "game/dialogs/AboutDlg.h"
#include "game/dialogs/gtk/DialogKit.h"

namespace gv::gtk {

class AboutView {
 public:
  // The hidden game plays on `game`'s state.
  AboutView(Game& game, SystemInfo& info);
  ~AboutView();

  // Runs the box until OK, Escape or the close box.
  void Run();

 private:
  class Canvas;
  class Host;

  void Build();
  // The text lines from the top, each at its own height: where the "System Info" group goes.
  int BuildText();
  void BuildSystemInfo(int y);
  void ForwardMouse();
  // Whether the event was not seen before: the toolkit may hand one event to the box twice (once
  // through the drawing layer, which lets the mouse through).
  bool Fresh(GdkEventType type, guint32 time, double rootX, double rootY);
  // Root pixel (rootX, rootY) in client pixels.
  void ToClient(double rootX, double rootY, int& x, int& y);

  CAboutDlg behaviour_;
  ModalWindow window_{CAboutDlg::kCaption};
  Gtk::Image icon_;
  Gtk::Label memoryValue_, diskValue_;
  Gtk::Grid grid_;
  Gtk::Frame systemInfo_{"System Info"};
  Gtk::Button ok_{"OK"};
  Gtk::Fixed fixed_;
  Gtk::DrawingArea layer_;
  Gtk::Overlay overlay_;
  std::unique_ptr<Canvas> canvas_;
  std::unique_ptr<Host> host_;
  struct Seen {
    GdkEventType type = GDK_NOTHING;
    guint32 time = 0;
    double x = 0, y = 0;
  } last_;
};

}  // namespace gv::gtk
