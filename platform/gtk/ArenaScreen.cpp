// Painting pictures and text into the arena surface, and copying it to the widget.
#include "platform/gtk/ArenaScreen.h"

#include <gdk/gdk.h>
#include <glib.h>
#include <glibmm/main.h>
#include <pango/pangocairo.h>
#include <pangomm/fontdescription.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gtk/ShownText.h"

// Last: Xlib's macros would stand in the way of the names above.
#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <gdk/gdkx.h>
#endif

namespace gv::gtk {
namespace {

// The small fixed font of the score panels and lives figures: about 16 pixels from line to line.
constexpr const char* kFontFamily = "DejaVu Sans Mono, Monospace";
constexpr int kFontPixels = 14;
// The countdown's figures: three of them fill the get-ready picture's frame.
constexpr int kLargeFontPixels = 30;

// The surface is made the way the display likes it: under X a pixmap in the server, exactly
// width x height device pixels whatever the desktop's scale (the widget scales it up crisply).
// Without a display, an image in memory.
Cairo::RefPtr<Cairo::Surface> CreateSurface(GdkWindow* window, int width, int height) {
  if (!window) {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen) window = gdk_screen_get_root_window(screen);
  }
  if (window) {
    cairo_surface_t* probe = gdk_window_create_similar_surface(window, CAIRO_CONTENT_COLOR, 1, 1);
    cairo_surface_set_device_scale(probe, 1, 1);
    cairo_surface_t* similar =
        cairo_surface_create_similar(probe, CAIRO_CONTENT_COLOR, width, height);
    cairo_surface_destroy(probe);
    if (cairo_surface_status(similar) == CAIRO_STATUS_SUCCESS)
      return Cairo::RefPtr<Cairo::Surface>(new Cairo::Surface(similar, true));
    cairo_surface_destroy(similar);
  }
  return Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, height);
}

}  // namespace

ArenaScreen::ArenaScreen(GtkPictures& pictures, Gtk::Widget& widget, int width, int height)
    : pictures_(pictures), widget_(&widget) {
  Resize(width, height);
  drawConnection_ = widget_->signal_draw().connect(sigc::mem_fun(*this, &ArenaScreen::OnDraw));
}

ArenaScreen::ArenaScreen(GtkPictures& pictures, GdkWindow* window, int width, int height)
    : pictures_(pictures), window_(window) {
  Resize(width, height);
}

ArenaScreen::~ArenaScreen() {
  drawConnection_.disconnect();
  showing_.disconnect();
  if (pending_) cairo_region_destroy(pending_);
  FreeGc();
}

void ArenaScreen::FreeGc() {
#ifdef GDK_WINDOWING_X11
  if (gc_) XFreeGC(static_cast<Display*>(gcDisplay_), static_cast<GC>(gc_));
#endif
  gc_ = nullptr;
  gcDisplay_ = nullptr;
  gcWindow_ = 0;
}

void ArenaScreen::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  surface_ = CreateSurface(window_, width_, height_);
  cr_ = Cairo::Context::create(surface_);
  cr_->set_source_rgb(0, 0, 0);
  cr_->paint();

  memo_.Reset(width_, height_);
#ifdef GDK_WINDOWING_X11
  canCopyDirectly_ = widget_ && cairo_surface_get_type(surface_->cobj()) == CAIRO_SURFACE_TYPE_XLIB;
#endif
  // The whole new surface is redrawn: nothing of the old one is left to copy.
  showing_.disconnect();
  if (pending_) cairo_region_destroy(pending_);
  pending_ = nullptr;
  layout_.reset();  // made again for the new surface at the next text
  masks_.clear();
  largeLayout_.reset();
  largeMasks_.clear();

  if (widget_) widget_->set_size_request(width_, height_);
  QueueDraw();
}

void ArenaScreen::QueueDraw() {
  if (widget_)
    widget_->queue_draw();
  else if (window_)
    gdk_window_invalidate_rect(window_, nullptr, FALSE);
}

void ArenaScreen::QueueDraw(int x, int y, int w, int h) {
  if (widget_) {
    widget_->queue_draw_area(x, y, w, h);
  } else if (window_) {
    const GdkRectangle area{x, y, w, h};
    gdk_window_invalidate_rect(window_, &area, FALSE);
  }
}

ArenaScreen::Fit ArenaScreen::FitInto(int areaWidth, int areaHeight, int width, int height) {
  Fit fit;
  if (width <= 0 || height <= 0) return fit;
  fit.scale = std::max(1, std::min(areaWidth / width, areaHeight / height));
  fit.x = std::max(0, (areaWidth - width * fit.scale) / 2);
  fit.y = std::max(0, (areaHeight - height * fit.scale) / 2);
  return fit;
}

ArenaScreen::Fit ArenaScreen::Placement() const {
  if (!widget_) return Fit{};
  return FitInto(widget_->get_allocated_width(), widget_->get_allocated_height(), width_, height_);
}

void ArenaScreen::ToSurface(double wx, double wy, int& x, int& y) const {
  const Fit fit = Placement();
  x = static_cast<int>(std::floor((wx - fit.x) / fit.scale));
  y = static_cast<int>(std::floor((wy - fit.y) / fit.scale));
}

void ArenaScreen::Changed(int x, int y, int w, int h) {
  if (drawing_) return;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  const cairo_rectangle_int_t changed{x0, y0, x1 - x0, y1 - y0};
  if (pending_) {
    cairo_region_union_rectangle(pending_, &changed);
    return;
  }
  DirectTarget target;
  if (canCopyDirectly_ && FindDirectTarget(target, false)) {
    // What a step draws is copied when it is done, before the window's next redraw.
    pending_ = cairo_region_create_rectangle(&changed);
    showing_ = Glib::signal_idle().connect(
        [this] {
          ShowPending();
          return false;
        },
        GDK_PRIORITY_REDRAW);
    return;
  }
  const Fit fit = Placement();
  QueueDraw(fit.x + x0 * fit.scale, fit.y + y0 * fit.scale, (x1 - x0) * fit.scale,
            (y1 - y0) * fit.scale);
}

bool ArenaScreen::FindDirectTarget(DirectTarget& target, bool withVisible) const {
#ifdef GDK_WINDOWING_X11
  if (!widget_ || !widget_->get_mapped()) return false;
  const Fit fit = Placement();
  if (fit.scale != 1) return false;
  GtkWidget* widget = widget_->gobj();
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window || !gdk_window_is_viewable(window)) return false;
  int x = fit.x, y = fit.y;
  if (!gtk_widget_get_has_window(widget)) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    x += allocation.x;
    y += allocation.y;
  }
  const int inWindowX = x, inWindowY = y;
  GdkWindow* native = window;
  while (!gdk_window_has_native(native)) {
    double parentX = 0, parentY = 0;
    gdk_window_coords_to_parent(native, x, y, &parentX, &parentY);
    x = static_cast<int>(parentX);
    y = static_cast<int>(parentY);
    native = gdk_window_get_parent(native);
    if (!native) return false;
  }
  cairo_surface_t* surface = surface_->cobj();
  if (!GDK_IS_X11_WINDOW(native) || gdk_window_get_window_type(native) == GDK_WINDOW_OFFSCREEN ||
      GDK_WINDOW_XDISPLAY(native) != cairo_xlib_surface_get_display(surface) ||
      gdk_visual_get_depth(gdk_window_get_visual(native)) != cairo_xlib_surface_get_depth(surface))
    return false;
  target.window = GDK_WINDOW_XID(native);
  target.x = x;
  target.y = y;
  if (withVisible) {
    target.visible = gdk_window_get_visible_region(window);
    cairo_region_translate(target.visible, -inWindowX, -inWindowY);
  }
  return true;
#else
  (void)target;
  (void)withVisible;
  return false;
#endif
}

void ArenaScreen::ShowPending() {
  cairo_region_t* changed = pending_;
  pending_ = nullptr;
  if (!changed) return;
  DirectTarget target;
  if (!FindDirectTarget(target, true)) {
    // No longer on screen as it was: the widget redraws the cells when it is.
    const Fit fit = Placement();
    for (int i = 0, n = cairo_region_num_rectangles(changed); i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(changed, i, &r);
      QueueDraw(fit.x + r.x * fit.scale, fit.y + r.y * fit.scale, r.width * fit.scale,
                r.height * fit.scale);
    }
    cairo_region_destroy(changed);
    return;
  }
#ifdef GDK_WINDOWING_X11
  cairo_region_intersect(changed, target.visible);
  cairo_region_destroy(target.visible);
  Display* display = cairo_xlib_surface_get_display(surface_->cobj());
  if (!gc_ || gcDisplay_ != display || gcWindow_ != target.window) {
    FreeGc();
    XGCValues values{};
    values.graphics_exposures = False;  // no event back for every copy
    gc_ = XCreateGC(display, target.window, GCGraphicsExposures, &values);
    gcDisplay_ = display;
    gcWindow_ = target.window;
  }
  surface_->flush();
  const Drawable from = cairo_xlib_surface_get_drawable(surface_->cobj());
  for (int i = 0, n = cairo_region_num_rectangles(changed); i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(changed, i, &r);
    XCopyArea(display, from, target.window, static_cast<GC>(gc_), r.x, r.y, r.width, r.height,
              target.x + r.x, target.y + r.y);
  }
  XFlush(display);
#endif
  cairo_region_destroy(changed);
  copied_.emit();
}

// A whole 16 x 16 picture on a cell replaces every pixel of it (pictures are copied, not blended),
// so drawing it again on a cell that shows it changes nothing and is skipped.
void ArenaScreen::DrawPicture(int id, int x, int y) {
  const GtkPictures::Shown* picture = pictures_.OnDisplay(id, surface_->cobj());
  if (!picture) return;
  const bool wholeCell = skipRepeats_ && picture->width == CellMemo::kCellPixels &&
                         picture->height == CellMemo::kCellPixels;
  if (wholeCell && memo_.Shows(id, x, y)) return;
  Copy(*picture, x, y, picture->width, picture->height);
  if (wholeCell) memo_.Remember(id, x, y);
}

void ArenaScreen::DrawPicturePart(int id, int x, int y, int w, int h) {
  if (const GtkPictures::Shown* picture = pictures_.OnDisplay(id, surface_->cobj()))
    Copy(*picture, x, y, std::min(w, picture->width), std::min(h, picture->height));
}

// The top-left w x h of the picture to (x, y), clipped to the surface.
void ArenaScreen::Copy(const GtkPictures::Shown& picture, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  cairo_t* cr = cr_->cobj();
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, picture.surface->cobj(), x, y);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
  memo_.Forget(x, y, w, h);
  Changed(x, y, w, h);
}

void ArenaScreen::DrawPictureStretched(int id, int x, int y, int w, int h) {
  const GtkPictures::Shown* picture = pictures_.OnDisplay(id, surface_->cobj());
  if (!picture || w <= 0 || h <= 0) return;
  const double sx = static_cast<double>(w) / picture->width;
  const double sy = static_cast<double>(h) / picture->height;
  cr_->save();
  cr_->rectangle(x, y, w, h);
  cr_->clip();
  cr_->translate(x, y);
  cr_->scale(sx, sy);
  cr_->set_source(picture->surface, 0, 0);
  // Enlarged pictures keep their hard pixel edges; reduced ones are averaged.
  auto pattern = cr_->get_source();
  cairo_pattern_set_filter(pattern->cobj(),
                           sx >= 1 && sy >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cr_->set_operator(Cairo::OPERATOR_SOURCE);
  cr_->paint();
  cr_->restore();
  memo_.Forget(x, y, w, h);
  Changed(x, y, w, h);
}

// The text layout is made at the first text, not with the surface: finding the font takes a while,
// and the splash, which has no text, must be on screen at once.
Glib::RefPtr<Pango::Layout> ArenaScreen::MakeLayout(int pixels) {
  auto layout = Glib::wrap(pango_cairo_create_layout(cr_->cobj()));
  Pango::FontDescription font(kFontFamily);
  font.set_weight(Pango::WEIGHT_BOLD);
  font.set_absolute_size(pixels * PANGO_SCALE);
  layout->set_font_description(font);
  // Crisp glyphs on the pixel raster, whatever the desktop's font settings say.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(layout->get_context()->gobj(), options);
  cairo_font_options_destroy(options);
  layout->context_changed();
  return layout;
}

// A text's coverage is rendered once into an alpha mask and kept: the score panels and lives
// figures draw the same few texts every step.
const ArenaScreen::TextMask& ArenaScreen::MaskOf(const std::string& text, bool large) {
  std::map<std::string, TextMask>& masks = large ? largeMasks_ : masks_;
  auto found = masks.find(text);
  if (found != masks.end()) return found->second;
  Glib::RefPtr<Pango::Layout>& layout = large ? largeLayout_ : layout_;
  if (!layout) layout = MakeLayout(large ? kLargeFontPixels : kFontPixels);
  if (masks.size() >= 256) masks.clear();
  // The arena has always read old text as Latin-1 (the dialogs as Windows-1252).
  layout->set_text(ShownText(text, CodePage::kLatin1));
  TextMask mask;
  layout->get_pixel_size(mask.width, mask.height);
  const int w = std::max(mask.width, 1), h = std::max(mask.height, 1);
  auto coverage = Cairo::ImageSurface::create(Cairo::FORMAT_A8, w, h);
  auto cr = Cairo::Context::create(coverage);
  cr->set_source_rgb(1, 1, 1);
  // Filled as outlines: the same coverage as drawn glyphs, without the glyph image cache that
  // cairo would keep for the program's life.
  pango_cairo_layout_path(cr->cobj(), layout->gobj());
  cr->fill();
  coverage->flush();
  // On a display surface the mask goes to the display too, once.
  mask.alpha = DisplayCopy(surface_->cobj(), coverage->cobj(), CAIRO_CONTENT_ALPHA);
  if (!mask.alpha) mask.alpha = coverage;
  return masks.emplace(text, std::move(mask)).first->second;
}

void ArenaScreen::DrawText(int x, int y, const std::string& text, Rgb colour, bool opaque,
                           Rgb background) {
  if (!text.empty()) Draw(x, y, MaskOf(text, false), colour, opaque, background);
}

void ArenaScreen::DrawLargeText(int x, int y, const std::string& text, Rgb colour, bool opaque,
                                Rgb background) {
  if (!text.empty()) Draw(x, y, MaskOf(text, true), colour, opaque, background);
}

void ArenaScreen::Draw(int x, int y, const TextMask& mask, Rgb colour, bool opaque,
                       Rgb background) {
  cairo_t* cr = cr_->cobj();
  if (opaque) {
    cairo_set_source_rgb(cr, background.r / 255.0, background.g / 255.0, background.b / 255.0);
    cairo_rectangle(cr, x, y, mask.width, mask.height);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
  cairo_mask_surface(cr, mask.alpha->cobj(), x, y);
  memo_.Forget(x, y, mask.width, mask.height);
  Changed(x, y, mask.width, mask.height);
}

Cairo::RefPtr<Cairo::ImageSurface> ArenaScreen::Snapshot() const {
  auto copy = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width_, height_);
  auto cr = Cairo::Context::create(copy);
  cr->set_operator(Cairo::OPERATOR_SOURCE);
  cr->set_source(surface_, 0, 0);
  cr->paint();
  copy->flush();
  return copy;
}

void ArenaScreen::Invalidate() {
  repaintDue_ = true;
  QueueDraw();
}

bool ArenaScreen::OnDraw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (repaintDue_ && repaint_) {
    repaintDue_ = false;
    drawing_ = true;
    repaint_();
    drawing_ = false;
  }
  repaintDue_ = false;
  surface_->flush();
  cr->save();
  const Fit fit = Placement();
  const bool larger = widget_ && (widget_->get_allocated_width() > width_ * fit.scale ||
                                  widget_->get_allocated_height() > height_ * fit.scale);
  if (larger) {
    // A larger area (fullscreen, a window made larger): black around the picture.
    cr->set_source_rgb(0, 0, 0);
    cr->paint();
    cr->translate(fit.x, fit.y);
    cr->rectangle(0, 0, width_ * fit.scale, height_ * fit.scale);
    cr->clip();
  }
  if (fit.scale != 1) cr->scale(fit.scale, fit.scale);
  cr->set_source(surface_, 0, 0);
  cairo_pattern_set_filter(cr->get_source()->cobj(), CAIRO_FILTER_NEAREST);
  cr->set_operator(Cairo::OPERATOR_SOURCE);
  cr->paint();
  cr->restore();
  return true;
}

}  // namespace gv::gtk
