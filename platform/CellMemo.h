// What each 16 x 16 cell of a drawing surface shows, so that drawing the picture a cell already
// shows costs nothing: every step redraws every segment of every worm, and most of them have not
// moved on screen.
#pragma once

#include <algorithm>
#include <vector>

namespace gv {

class CellMemo {
 public:
  static constexpr int kCellPixels = 16;
  static constexpr int kUnknown = -1;

  // A surface of width x height pixels of which nothing is known.
  void Reset(int width, int height) {
    cols_ = std::max(width, 0) / kCellPixels;
    rows_ = std::max(height, 0) / kCellPixels;
    shown_.assign(static_cast<size_t>(cols_) * rows_, kUnknown);
  }

  // True when the cell whose top-left is (x, y) shows the whole of 16 x 16 picture `id`.
  bool Shows(int id, int x, int y) const {
    const int i = Index(x, y);
    return i >= 0 && shown_[i] == id;
  }

  // The 16 x 16 picture `id` was just copied over the whole cell at (x, y). A position off the
  // raster or outside the surface is remembered as a draw across cells.
  void Remember(int id, int x, int y) {
    const int i = Index(x, y);
    if (i >= 0)
      shown_[i] = id;
    else
      Forget(x, y, kCellPixels, kCellPixels);
  }

  // Something other than a whole-cell picture was drawn over the w x h rectangle at (x, y).
  void Forget(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    const int c0 = std::max(FloorDiv(x), 0), r0 = std::max(FloorDiv(y), 0);
    const int c1 = std::min(FloorDiv(x + w - 1), cols_ - 1);
    const int r1 = std::min(FloorDiv(y + h - 1), rows_ - 1);
    for (int c = c0; c <= c1; ++c)
      for (int r = r0; r <= r1; ++r) shown_[static_cast<size_t>(r) * cols_ + c] = kUnknown;
  }

 private:
  static int FloorDiv(int v) {
    return v >= 0 ? v / kCellPixels : -((-v + kCellPixels - 1) / kCellPixels);
  }

  // The cell's slot, or -1 when (x, y) is not the top-left of a cell inside the surface.
  int Index(int x, int y) const {
    if (x < 0 || y < 0 || x % kCellPixels != 0 || y % kCellPixels != 0) return -1;
    const int c = x / kCellPixels, r = y / kCellPixels;
    if (c >= cols_ || r >= rows_) return -1;
    return r * cols_ + c;
  }

  int cols_ = 0, rows_ = 0;
  std::vector<int> shown_;
};

}  // namespace gv
