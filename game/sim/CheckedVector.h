// The bounds-checked vector that holds the level names: a bad index ends the program.
#pragma once

#include <cstdlib>
#include <functional>
#include <iostream>
#include <vector>

namespace gv {

// How a bad index ends the program. Production leaves it empty (std::exit); tests install a
// handler that throws, so the report and the exit code become assertions.
inline std::function<void(int)>& CheckedVectorExit() {
  static std::function<void(int)> handler;
  return handler;
}

template <typename T>
class CheckedVector {
 public:
  CheckedVector() = default;
  explicit CheckedVector(int n) { Resize(n); }

  int Count() const { return static_cast<int>(items_.size()); }
  // Keeps the first elements; a negative size is no size at all.
  void Resize(int n) { items_.resize(n > 0 ? n : 0); }

  T& operator[](int i) {
    Check(i);
    return items_[i];
  }
  const T& operator[](int i) const {
    Check(i);
    return items_[i];
  }

 private:
  void Check(int i) const {
    if (i >= 0 && i < Count()) return;
    std::cerr << "Illegal vector index:" << i << " max index =" << Count() - 1 << "\n";
    std::cerr.flush();
    if (CheckedVectorExit()) CheckedVectorExit()(1);
    std::exit(1);
  }

  std::vector<T> items_;
};

}  // namespace gv
