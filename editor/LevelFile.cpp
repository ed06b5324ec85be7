// Writing and reading the level file layout.
#include "editor/LevelFile.h"

#include <cctype>
#include <climits>

#include "platform/TextFile.h"

namespace gvedit {
namespace {

// The cells a file carries, in file order, for one arena.
template <typename Visit>
void ForEachFileCell(bool large, Visit visit) {
  const int c0 = large ? 0 : 1, c1 = large ? 49 : 39, r0 = large ? 0 : 1, r1 = large ? 36 : 29;
  for (int c = c0; c <= c1; ++c)
    for (int r = r0; r <= r1; ++r) visit(c, r);
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string FormatLevel(const std::string& arena, const NormalGrid& normal,
                        const LargeGrid& large) {
  if (arena != "normal" && arena != "large") return {};
  const bool isLarge = arena == "large";
  std::string out = arena + "\r\n";
  out.reserve(out.size() + (isLarge ? kLargeCount : kNormalCount) * 2);
  ForEachFileCell(isLarge, [&](int c, int r) {
    out += std::to_string(isLarge ? large[c][r] : normal[c][r]);
    out += ' ';
  });
  return out;
}

ParsedLevel ParseLevel(const std::string& bytes, int maxValues) {
  const std::string text = gv::DecodeText(bytes);
  ParsedLevel level;
  const size_t eol = text.find('\n');
  level.arenaWord = text.substr(0, eol).substr(0, 49);
  if (eol == std::string::npos) return level;
  size_t i = eol + 1;
  while (static_cast<int>(level.values.size()) < maxValues) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    size_t j = i;
    bool negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
    const size_t digits = j;
    long long value = 0;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
      value = value * 10 + (text[j] - '0');
      if (value > static_cast<long long>(INT_MAX) + 1) return level;  // too big: the read fails
      ++j;
    }
    if (j == digits) return level;  // no digits: not a number
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return level;
    level.values.push_back(static_cast<int>(value));
    i = j;
  }
  return level;
}

void FillGrid(const std::string& arena, const std::vector<int>& values, NormalGrid& normal,
              LargeGrid& large) {
  const bool isLarge = arena == "large";
  if (!isLarge && arena != "normal") return;
  size_t k = 0;
  ForEachFileCell(isLarge, [&](int c, int r) {
    if (k >= values.size()) return;
    (isLarge ? large[c][r] : normal[c][r]) = values[k++];
  });
}

}  // namespace gvedit
