// What the small picture screens have in common: a caption, a picture and a size fixed when the
// screen is made, and at most one timer, stopped when the screen closes.
#pragma once

#include <string>
#include <utility>

#include "platform/PictureScreen.h"

namespace gv {

class FixedPictureScreen : public PictureScreenBehaviour {
 public:
  static constexpr int kTimerId = 1;

  FixedPictureScreen(std::string caption, int pictureId, int width, int height)
      : caption_(std::move(caption)), pictureId_(pictureId), width_(width), height_(height) {}

  std::string Caption() const override { return caption_; }
  int PictureId() const override { return pictureId_; }
  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }

 protected:
  // Stops the timer and closes the window with `result`.
  static void Finish(ScreenHost& host, int result) {
    host.KillTimer(kTimerId);
    host.Close(result);
  }

 private:
  std::string caption_;
  int pictureId_, width_, height_;
};

}  // namespace gv
