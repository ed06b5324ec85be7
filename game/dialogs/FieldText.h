// What the dialogs' text fields count.
#pragma once

#include <cstddef>
#include <string>

namespace gv {

// Characters as a field counts them (UTF-8: continuation bytes are no characters of their own).
inline std::size_t CharacterCount(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace gv
