// Painting pictures and text into the arena surface, and copying it to the widget.
#include "platform/gtk/ArenaScreen.h"

#include <gdk/gdk.h>
#include <glib.h>
#include <pangomm/fontdescription.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gv::gtk {
namespace {

// The small fixed font of the score panels and lives figures: about 16 pixels from line to line,
// like the Windows system font the game was drawn with.
constexpr const char* kFontFamily = "DejaVu Sans Mono, Monospace";
constexpr int kFontPixels = 14;

// Game texts are plain bytes; anything that is not UTF-8 is taken as Latin-1.
std::string ToUtf8(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The surface is made the way the display likes its images: under X that is an image in shared
// memory, which the server reads straight from, so showing it needs no second copy to upload
// from. The pixels stay in client memory with the usual layout, written as any image surface.
Cairo::RefPtr<Cairo::ImageSurface> CreateSurface(GdkWindow* window, int width, int height) {
  if (!window) {
    GdkScreen* screen = gdk_screen_get_default();
    if (screen) window = gdk_screen_get_root_window(screen);
  }
  if (window) {
    cairo_surface_t* similar =
        gdk_window_create_similar_image_surface(window, CAIRO_FORMAT_RGB24, width, height, 1);
    if (cairo_surface_status(similar) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(similar) == CAIRO_SURFACE_TYPE_IMAGE &&
        cairo_image_surface_get_format(similar) == CAIRO_FORMAT_RGB24 &&
        cairo_image_surface_get_data(similar) != nullptr)
      return Cairo::RefPtr<Cairo::ImageSurface>(new Cairo::ImageSurface(similar, true));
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

ArenaScreen::~ArenaScreen() { drawConnection_.disconnect(); }

void ArenaScreen::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  surface_ = CreateSurface(window_, width_, height_);
  cr_ = Cairo::Context::create(surface_);
  cr_->set_source_rgb(0, 0, 0);
  cr_->paint();

  layout_.reset();  // made again for the new surface at the next text
  masks_.clear();

  if (widget_) widget_->set_size_request(width_, height_);
  QueueDraw();
}

void ArenaScreen::QueueDraw() {
  if (widget_) widget_->queue_draw();
  else if (window_) gdk_window_invalidate_rect(window_, nullptr, FALSE);
}

void ArenaScreen::QueueDraw(int x, int y, int w, int h) {
  if (widget_) {
    widget_->queue_draw_area(x, y, w, h);
  } else if (window_) {
    const GdkRectangle area{x, y, w, h};
    gdk_window_invalidate_rect(window_, &area, FALSE);
  }
}

double ArenaScreen::Scale() const {
  if (!widget_) return 1.0;
  const int aw = widget_->get_allocated_width(), ah = widget_->get_allocated_height();
  if (aw <= width_ || ah <= height_) return 1.0;
  return std::min(static_cast<double>(aw) / width_, static_cast<double>(ah) / height_);
}

void ArenaScreen::ToSurface(double wx, double wy, int& x, int& y) const {
  const double scale = Scale();
  x = static_cast<int>(std::floor(wx / scale));
  y = static_cast<int>(std::floor(wy / scale));
}

void ArenaScreen::Changed(int x, int y, int w, int h) {
  if (drawing_) return;
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  if (x0 >= x1 || y0 >= y1) return;
  const double scale = Scale();
  const int wx0 = static_cast<int>(std::floor(x0 * scale)), wy0 = static_cast<int>(std::floor(y0 * scale));
  const int wx1 = static_cast<int>(std::ceil(x1 * scale)), wy1 = static_cast<int>(std::ceil(y1 * scale));
  QueueDraw(wx0, wy0, wx1 - wx0, wy1 - wy0);
}

void ArenaScreen::DrawPicture(int id, int x, int y) {
  cairo_surface_t* picture = pictures_.Raw(id);
  if (!picture) return;
  DrawPicturePart(id, x, y, cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture));
}

// Pictures and the surface share one pixel format, so a picture is copied row by row, clipped to
// the surface: the game copies dozens of cells a step.
void ArenaScreen::DrawPicturePart(int id, int x, int y, int w, int h) {
  cairo_surface_t* picture = pictures_.Raw(id);
  if (!picture || w <= 0 || h <= 0) return;
  w = std::min(w, cairo_image_surface_get_width(picture));
  h = std::min(h, cairo_image_surface_get_height(picture));
  cairo_surface_t* target = surface_->cobj();
  if (cairo_image_surface_get_format(picture) != cairo_image_surface_get_format(target)) {
    cairo_t* cr = cr_->cobj();
    cairo_set_source_surface(cr, picture, x, y);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
  } else {
    const int sx = std::max(0, -x), sy = std::max(0, -y);
    const int x0 = x + sx, y0 = y + sy;
    const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    cairo_surface_flush(target);
    const unsigned char* from = cairo_image_surface_get_data(picture);
    unsigned char* to = cairo_image_surface_get_data(target);
    const int fromStride = cairo_image_surface_get_stride(picture);
    const int toStride = cairo_image_surface_get_stride(target);
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    for (int row = 0; row < y1 - y0; ++row)
      std::memcpy(to + static_cast<ptrdiff_t>(y0 + row) * toStride + x0 * 4,
                  from + static_cast<ptrdiff_t>(sy + row) * fromStride + sx * 4, rowBytes);
    cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
  }
  Changed(x, y, w, h);
}

void ArenaScreen::DrawPictureStretched(int id, int x, int y, int w, int h) {
  auto picture = pictures_.Get(id);
  if (!picture || w <= 0 || h <= 0) return;
  const double sx = static_cast<double>(w) / picture->get_width();
  const double sy = static_cast<double>(h) / picture->get_height();
  cr_->save();
  cr_->rectangle(x, y, w, h);
  cr_->clip();
  cr_->translate(x, y);
  cr_->scale(sx, sy);
  cr_->set_source(picture, 0, 0);
  // Enlarged pictures keep their hard pixel edges; reduced ones are averaged.
  auto pattern = cr_->get_source();
  cairo_pattern_set_filter(pattern->cobj(), sx >= 1 && sy >= 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cr_->set_operator(Cairo::OPERATOR_SOURCE);
  cr_->paint();
  cr_->restore();
  Changed(x, y, w, h);
}

// The text layout is made at the first text, not with the surface: finding the font takes a while,
// and the splash, which has no text, must be on screen at once.
void ArenaScreen::MakeLayout() {
  layout_ = Glib::wrap(pango_cairo_create_layout(cr_->cobj()));
  Pango::FontDescription font(kFontFamily);
  font.set_weight(Pango::WEIGHT_BOLD);
  font.set_absolute_size(kFontPixels * PANGO_SCALE);
  layout_->set_font_description(font);
  // Crisp glyphs on the pixel raster, whatever the desktop's font settings say.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(layout_->get_context()->gobj(), options);
  cairo_font_options_destroy(options);
  layout_->context_changed();
}

// A text's coverage is rendered once into an alpha mask and kept: the score panels and lives
// figures draw the same few texts every step.
const ArenaScreen::TextMask& ArenaScreen::MaskOf(const std::string& text) {
  auto found = masks_.find(text);
  if (found != masks_.end()) return found->second;
  if (!layout_) MakeLayout();
  if (masks_.size() >= 256) masks_.clear();
  layout_->set_text(ToUtf8(text));
  TextMask mask;
  layout_->get_pixel_size(mask.width, mask.height);
  mask.alpha = Cairo::ImageSurface::create(Cairo::FORMAT_A8, std::max(mask.width, 1), std::max(mask.height, 1));
  auto cr = Cairo::Context::create(mask.alpha);
  cr->set_source_rgb(1, 1, 1);
  // Filled as outlines: the same coverage as drawn glyphs, without the glyph image cache that
  // cairo would keep for the program's life.
  pango_cairo_layout_path(cr->cobj(), layout_->gobj());
  cr->fill();
  mask.alpha->flush();
  return masks_.emplace(text, std::move(mask)).first->second;
}

void ArenaScreen::DrawText(int x, int y, const std::string& text, Rgb colour, bool opaque,
                           Rgb background) {
  if (text.empty()) return;
  const TextMask& mask = MaskOf(text);
  cairo_t* cr = cr_->cobj();
  if (opaque) {
    cairo_set_source_rgb(cr, background.r / 255.0, background.g / 255.0, background.b / 255.0);
    cairo_rectangle(cr, x, y, mask.width, mask.height);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
  cairo_mask_surface(cr, mask.alpha->cobj(), x, y);
  Changed(x, y, mask.width, mask.height);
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
  const double scale = Scale();
  if (scale != 1.0) cr->scale(scale, scale);
  cr->set_source(surface_, 0, 0);
  cairo_pattern_set_filter(cr->get_source()->cobj(), CAIRO_FILTER_NEAREST);
  cr->set_operator(Cairo::OPERATOR_SOURCE);
  cr->paint();
  cr->restore();
  return true;
}

}  // namespace gv::gtk
