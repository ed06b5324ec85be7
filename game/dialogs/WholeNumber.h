// Whole numbers typed into a dialog's fields: what the fields take and what they refuse.
#pragma once

#include <cctype>
#include <climits>
#include <optional>
#include <string>

namespace gv {

// The number a field holds: optional blanks, an optional sign, digits, optional blanks. A number
// too large for an int stands at the nearest end of the range. Anything else (an empty field, a
// letter, a fraction) is no whole number.
inline std::optional<int> ParseWholeNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digits = i;
  long long value = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (i == digits) return std::nullopt;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i != text.size()) return std::nullopt;
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// The refusal of a field that holds no whole number.
inline std::string NotAWholeNumberText(const std::string& fieldName) {
  return "Please enter a whole number for " + fieldName + ".";
}
inline constexpr const char* kNotAWholeNumberCaption = "Gorlids Vrakka";

}  // namespace gv
