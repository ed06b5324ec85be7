// Decoding pictures from the resource bundle: cairo's own PNG reader straight from the bundle's
// bytes, then one copy into the surface format the screens use.
#include "platform/gtk/GtkPictures.h"

#include <cairomm/context.h>
#include <gio/gio.h>

#include <algorithm>
#include <string>

// The bundle made from game/resources/pictures at build time. Calling its getter also keeps the
// bundle's object file in the link.
extern "C" GResource* gv_pictures_get_resource(void);

namespace gv::gtk {
namespace {

// The PNG file's bytes in the bundle, read in the pieces cairo asks for.
struct PngReader {
  const unsigned char* data;
  gsize size;
  gsize pos = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* reader = static_cast<PngReader*>(closure);
  if (reader->size - reader->pos < length) return CAIRO_STATUS_READ_ERROR;
  std::copy(reader->data + reader->pos, reader->data + reader->pos + length, out);
  reader->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

Cairo::RefPtr<Cairo::ImageSurface> Decode(int id, Cairo::Format format) {
  const std::string path = "/gorlids/pictures/" + std::to_string(id) + ".png";
  GBytes* bytes = g_resource_lookup_data(gv_pictures_get_resource(), path.c_str(),
                                         G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (!bytes) return {};
  gsize size = 0;
  const auto* data = static_cast<const unsigned char*>(g_bytes_get_data(bytes, &size));
  PngReader reader{data, size};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
  g_bytes_unref(bytes);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return {};
  }
  auto decoded = Cairo::RefPtr<Cairo::ImageSurface>(new Cairo::ImageSurface(png, true));
  if (decoded->get_format() == format) return decoded;
  // Transparent pixels of a picture become black, the arena's own background.
  auto converted = Cairo::ImageSurface::create(format, decoded->get_width(), decoded->get_height());
  auto cr = Cairo::Context::create(converted);
  cr->set_source_rgb(0, 0, 0);
  cr->paint();
  cr->set_source(decoded, 0, 0);
  cr->paint();
  converted->flush();
  return converted;
}

}  // namespace

const Cairo::RefPtr<Cairo::ImageSurface>& GtkPictures::Get(int id) {
  id = StandIn(id);
  auto found = cache_.find(id);
  if (found != cache_.end()) return found->second;
  return cache_[id] = Decode(id, format_);
}

Cairo::RefPtr<Cairo::Surface> DisplayCopy(cairo_surface_t* target, cairo_surface_t* image,
                                          cairo_content_t content) {
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) return {};
  cairo_surface_t* copy = cairo_surface_create_similar(
      target, content, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
  if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(copy);
    return {};
  }
  cairo_t* cr = cairo_create(copy);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(copy);
  return Cairo::RefPtr<Cairo::Surface>(new Cairo::Surface(copy, true));
}

const GtkPictures::Shown* GtkPictures::OnDisplay(int id, cairo_surface_t* target) {
  id = StandIn(id);
  auto found = shown_.find(id);
  if (found != shown_.end()) return &found->second;
  const Cairo::RefPtr<Cairo::ImageSurface> picture = Get(id);
  if (!picture) return nullptr;
  Shown shown{picture, picture->get_width(), picture->get_height()};
  if (auto copy = DisplayCopy(target, picture->cobj(), CAIRO_CONTENT_COLOR)) {
    shown.surface = copy;
    cache_.erase(id);  // the display has it now
  }
  return &(shown_[id] = shown);
}

GtkPictures& GtkPictures::Shared() {
  static GtkPictures pictures;
  return pictures;
}

}  // namespace gv::gtk
