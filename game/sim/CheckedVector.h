// The bounds-checked vector that holds the level names: a bad index ends the program.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>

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
  CheckedVector(const CheckedVector& other) { *this = other; }
  CheckedVector& operator=(const CheckedVector& other) {
    if (this == &other) return *this;
    data_.reset();
    count_ = other.count_;
    data_ = std::make_unique<T[]>(count_ > 0 ? count_ : 0);
    for (int i = 0; i < count_; ++i) data_[i] = other.data_[i];
    return *this;
  }

  int Count() const { return count_; }

  void Resize(int n) {
    if (n < 0) n = 0;
    auto fresh = std::make_unique<T[]>(n);
    for (int i = 0; i < n && i < count_; ++i) fresh[i] = std::move(data_[i]);
    data_ = std::move(fresh);
    count_ = n;
  }

  T& operator[](int i) {
    Check(i);
    return data_[i];
  }
  const T& operator[](int i) const {
    Check(i);
    return data_[i];
  }

 private:
  void Check(int i) const {
    if (i >= 0 && i < count_) return;
    std::cerr << "Illegal vector index:" << i << " max index =" << count_ - 1 << "\n";
    std::cerr.flush();
    if (CheckedVectorExit()) CheckedVectorExit()(1);
    std::exit(1);
  }

  int count_ = 0;
  std::unique_ptr<T[]> data_;
};

}  // namespace gv
