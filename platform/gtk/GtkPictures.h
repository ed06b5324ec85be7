// The game's pictures as cairo surfaces, decoded from the compiled-in resource bundle on first use
// and kept until they are forgotten.
#pragma once

#include <cairomm/surface.h>

#include <map>

namespace gv::gtk {

class GtkPictures {
 public:
  // Pictures are kept in `format` (the format of the surfaces they are painted onto), so that
  // copying one is a plain copy.
  explicit GtkPictures(Cairo::Format format = Cairo::FORMAT_RGB24) : format_(format) {}

  // Picture `id` ("/gorlids/pictures/<id>.png"), or a null pointer when there is no such picture.
  // The first call for an id decodes it; later calls return the same surface.
  const Cairo::RefPtr<Cairo::ImageSurface>& Get(int id);
  // The same without a reference of the caller's: the surface lives as long as this store.
  cairo_surface_t* Raw(int id) {
    const auto& surface = Get(id);
    return surface ? surface->cobj() : nullptr;
  }

  // Lets the decoded picture go; the next Get decodes it again. A surface a caller has
  // copied the reference of stays valid.
  void Forget(int id) { cache_.erase(id); }

  // The one instance the program's windows share.
  static GtkPictures& Shared();

 private:
  Cairo::Format format_;
  std::map<int, Cairo::RefPtr<Cairo::ImageSurface>> cache_;  // null entries: known to be missing
};

}  // namespace gv::gtk
