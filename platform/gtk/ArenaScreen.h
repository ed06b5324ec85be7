// A Screen that paints into one backing surface at exact pixel positions and asks its widget to
// redraw only the rectangle that changed. Under X, once the widget is on screen, the changed cells
// of a turn of the main loop are copied from the surface straight onto the window instead, in one
// batch: no redraw of the window for them, no buffer in between. The widget's draw handler just
// copies the surface (scaled crisply by a whole number and centred when the widget is larger).
// Under X the surface, the pictures drawn onto it and the text masks are pixmaps in the server: the
// pixels live with the display, and copying them costs the game next to nothing. Serves the main
// window's arena and the picture screens' client areas alike; the start-up splash, which has no
// widget, shows it in a bare window whose owner calls OnDraw on each expose.
#pragma once

#include <cairo.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/widget.h>
#include <pangomm/layout.h>
#include <sigc++/signal.h>

#include <functional>
#include <map>
#include <string>

#include "platform/CellMemo.h"
#include "platform/Platform.h"
#include "platform/gtk/GtkPictures.h"

namespace gv::gtk {

class ArenaScreen final : public Screen {
 public:
  // Paints `widget` from the surface from now on (its draw handler).
  ArenaScreen(GtkPictures& pictures, Gtk::Widget& widget, int width, int height);
  // Shown in `window` at its own size; the window's owner paints it with OnDraw.
  ArenaScreen(GtkPictures& pictures, GdkWindow* window, int width, int height);
  ~ArenaScreen() override;
  ArenaScreen(const ArenaScreen&) = delete;
  ArenaScreen& operator=(const ArenaScreen&) = delete;

  // A fresh black surface of the new size; the widget is asked for that size.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // What the paint handler draws after Invalidate(): the arena's full redraw. Without one, the
  // surface is shown as it is.
  void SetRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }

  // The widget's draw handler: runs a pending repaint, then copies the surface.
  bool OnDraw(const Cairo::RefPtr<Cairo::Context>& cr);

  // Where the surface goes in a larger area: the largest whole-number scale that fits (every
  // surface pixel an N x N block, at least 1), centred, black around it.
  struct Fit {
    int scale = 1, x = 0, y = 0;
  };
  static Fit FitInto(int areaWidth, int areaHeight, int width, int height);

  // Widget pixel to surface pixel (the reverse of the scaling OnDraw applies).
  void ToSurface(double wx, double wy, int& x, int& y) const;

  // The backing surface, to draw onto, and a copy of its pixels, to look at.
  const Cairo::RefPtr<Cairo::Surface>& Surface() const { return surface_; }
  Cairo::RefPtr<Cairo::ImageSurface> Snapshot() const;

  void DrawPicture(int id, int x, int y) override;
  void DrawPicturePart(int id, int x, int y, int w, int h) override;
  void DrawPictureStretched(int id, int x, int y, int w, int h) override;
  void DrawText(int x, int y, const std::string& text, Rgb colour, bool opaque,
                Rgb background) override;
  void DrawLargeText(int x, int y, const std::string& text, Rgb colour, bool opaque,
                     Rgb background) override;
  void Invalidate() override;

  // After changed cells were copied straight onto the window (under X, on screen), sent to the
  // display; a redraw of the widget is told by its frame clock instead. For the latency probe.
  sigc::signal<void()>& SignalCopied() { return copied_; }

  // The pictures' stand-ins changed: nothing drawn is taken as shown any more, and the whole
  // screen is drawn again.
  void PicturesChanged() {
    memo_.Reset(width_, height_);
    Invalidate();
  }

  // Whether a picture drawn on a cell that already shows it is skipped (on by default; a test turns
  // it off to compare the two).
  void SetSkipRepeats(bool skip) {
    skipRepeats_ = skip;
    memo_.Reset(width_, height_);
  }

 private:
  void Changed(int x, int y, int w, int h);
  void Copy(const GtkPictures::Shown& picture, int x, int y, int w, int h);
  Glib::RefPtr<Pango::Layout> MakeLayout(int pixels);
  struct TextMask {
    Cairo::RefPtr<Cairo::Surface> alpha;
    int width = 0, height = 0;
  };
  const TextMask& MaskOf(const std::string& text, bool large);
  void Draw(int x, int y, const TextMask& mask, Rgb colour, bool opaque, Rgb background);
  Fit Placement() const;

  // The area's redraw: the whole of it, or the rectangle in widget (or window) pixels.
  void QueueDraw();
  void QueueDraw(int x, int y, int w, int h);

  // Where the changed cells can go straight onto the display: the X window the widget is drawn in,
  // with the widget's place in it; false when there is none (another display, an offscreen window,
  // a scaled picture, a window not on screen).
  struct DirectTarget {
    unsigned long window = 0;           // the X window
    int x = 0, y = 0;                   // where surface pixel (0, 0) goes in it
    cairo_region_t* visible = nullptr;  // the widget's visible part, in surface pixels (owned)
  };
  bool FindDirectTarget(DirectTarget& target, bool withVisible) const;
  // Copies the changed cells gathered in `pending_` onto the window, or has the widget redraw them.
  void ShowPending();

  GtkPictures& pictures_;
  Gtk::Widget* widget_ = nullptr;  // one of these two
  GdkWindow* window_ = nullptr;
  int width_ = 0, height_ = 0;
  Cairo::RefPtr<Cairo::Surface> surface_;
  Cairo::RefPtr<Cairo::Context> cr_;
  Glib::RefPtr<Pango::Layout> layout_;
  std::map<std::string, TextMask> masks_;
  Glib::RefPtr<Pango::Layout> largeLayout_;  // the countdown's figures
  std::map<std::string, TextMask> largeMasks_;
  std::function<void()> repaint_;
  CellMemo memo_;  // which picture each cell shows, when known
  bool skipRepeats_ = true;
  bool repaintDue_ = false;
  bool drawing_ = false;  // inside OnDraw: the whole surface is about to be copied anyway
  sigc::connection drawConnection_;
  sigc::signal<void()> copied_;
  bool canCopyDirectly_ = false;       // the surface is an X pixmap
  cairo_region_t* pending_ = nullptr;  // changed, to be copied onto the window (surface pixels)
  sigc::connection showing_;           // the copy at the next turn of the loop
  void* gc_ = nullptr;  // the X graphics context of the copies: its display, its window
  void* gcDisplay_ = nullptr;
  unsigned long gcWindow_ = 0;
  void FreeGc();
};

}  // namespace gv::gtk
