// The game's pictures as cairo surfaces, decoded from the compiled-in resource bundle on first use
// and kept until they are forgotten. The screens draw them from copies on the display (under X,
// pixmaps in the server): those are made once, and the decoded pictures let go.
#pragma once

#include <cairomm/surface.h>

#include <map>

namespace gv::gtk {

// `image` copied into a new surface of `target`'s kind (under X, a pixmap on the same display), or
// null when `target` is an image itself or the display cannot make one: then draw from `image`.
Cairo::RefPtr<Cairo::Surface> DisplayCopy(cairo_surface_t* target, cairo_surface_t* image,
                                          cairo_content_t content);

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

  // A picture ready to be drawn onto `target`: a surface of the target's own kind holding the
  // picture, made at the first call for the id. Null when there is no such picture.
  struct Shown {
    Cairo::RefPtr<Cairo::Surface> surface;
    int width = 0, height = 0;
  };
  const Shown* OnDisplay(int id, cairo_surface_t* target);

  // Lets the picture go, decoded and shown; the next use decodes it again. A surface a caller
  // has copied the reference of stays valid.
  void Forget(int id) {
    for (int which : {id, StandIn(id)}) {
      cache_.erase(which);
      shown_.erase(which);
    }
  }

  // Picture `id` is drawn as picture `standIns[id]` from now on, for every id listed (an empty
  // map: each as itself). A screen that shows pictures already is drawn again by its owner.
  void SetStandIns(std::map<int, int> standIns) { standIns_ = std::move(standIns); }

  // The one instance the program's windows share.
  static GtkPictures& Shared();

 private:
  Cairo::Format format_;
  std::map<int, Cairo::RefPtr<Cairo::ImageSurface>> cache_;  // null entries: known to be missing
  std::map<int, Shown> shown_;
  std::map<int, int> standIns_;

  int StandIn(int id) const {
    auto found = standIns_.find(id);
    return found == standIns_.end() ? id : found->second;
  }
};

}  // namespace gv::gtk
