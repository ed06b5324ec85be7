// The level file as the editor writes and reads it, apart from any file access: the arena word,
// CR LF, then the cells column by column, each number followed by one space.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace gvedit {

// The two arena grids, indexed [column][row]. Column 0 and row 0 of the normal grid lie under the
// border and are never in a file.
using NormalGrid = std::array<std::array<int, 30>, 40>;
using LargeGrid = std::array<std::array<int, 37>, 50>;

// How many numbers a file of each arena carries: normal columns 1..39 by rows 1..29, large
// columns 0..49 by rows 0..36.
constexpr int kNormalCount = 39 * 29;
constexpr int kLargeCount = 50 * 37;

// The file's bytes for `arena` ("normal" or "large"); empty for any other word.
std::string FormatLevel(const std::string& arena, const NormalGrid& normal, const LargeGrid& large);

struct ParsedLevel {
  std::string arenaWord;    // line 1, at most 49 characters, without its line end
  std::vector<int> values;  // the numbers after it in file order, as far as they read as integers
};

// Parses a level file's bytes (CR LF or LF line ends; a byte 26 ends the text, as in text mode).
// Numbers are read as a C++ stream reads integers, after any whitespace, until `maxValues` are
// read or the text no longer reads as one (garbage, a number too big, the end).
ParsedLevel ParseLevel(const std::string& bytes, int maxValues);

// Stores `values` into the grid that `arena` names, in file order; cells not reached keep what
// they hold.
void FillGrid(const std::string& arena, const std::vector<int>& values, NormalGrid& normal,
              LargeGrid& large);

}  // namespace gvedit
