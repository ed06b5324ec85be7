// Level file text: the arena word of line 1 and the cell values, apart from any file reading.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/sim/GameState.h"
#include "platform/TextFile.h"

namespace gv {

struct LevelText {
  std::string arenaWord;    // line 1 as read: at most 99 characters, without its line break
  std::vector<int> values;  // cell values in file order (down one column at a time), each 0..9
};

// Parses decoded level text. Numbers are read as a C++ stream reads them, after any whitespace,
// until `maxValues` are read or the text no longer reads as an integer (garbage, an unreadable
// value, the end); everything after that is ignored. Values below 0 become 0 (floor), values
// above 9 become 9.
LevelText ParseLevelText(const std::string& text, int maxValues);

// The largest level file and level sequence file the game reads, in bytes on disk.
constexpr size_t kMaxLevelFileBytes = 64 * 1024;
constexpr size_t kMaxSequenceFileBytes = 1024 * 1024;

// True when a level name from a sequence names a file inside the levels folder or a folder below
// it: not absolute and no ".." step ("/" and "\\" both separate folders). "a..b" is a plain name.
bool StaysInLevelsFolder(const std::string& name);

// The standard levels of the normal arena, "lev1" .. "lev9", and of the large one, "dm1" .. "dm4":
// each sets the level list, its count and the sequence "original".
constexpr int kStandardLevels = 9, kLargeLevels = 4;
void UseStandardLevels(GameSettings& settings);
void UseLargeLevels(GameSettings& settings);

// Where a game's levels come from.
class LevelSource {
 public:
  virtual ~LevelSource() = default;
  // The text of level `name`, as a level file holds it; `reason` (when given) gets why one that is
  // there cannot be read.
  virtual LimitedRead Read(const std::string& name, std::string& text,
                           std::string* reason = nullptr) const = 0;
};

// The levels folder of a game folder (by default the working directory): "levels//<name>.gor".
class LevelFolder final : public LevelSource {
 public:
  // `gameFolder` ends with a slash, or is empty.
  explicit LevelFolder(std::string gameFolder = {}) : folder_(std::move(gameFolder)) {}
  LimitedRead Read(const std::string& name, std::string& text,
                   std::string* reason = nullptr) const override;

 private:
  std::string folder_;
};

// Level texts held in memory by name (those a network match's host sent, a replay's): nothing is
// read from the disk.
class LevelTextSource final : public LevelSource {
 public:
  explicit LevelTextSource(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}
  LimitedRead Read(const std::string& name, std::string& text,
                   std::string* reason = nullptr) const override;
  const std::map<std::string, std::string>& Texts() const { return texts_; }

 private:
  std::map<std::string, std::string> texts_;
};

}  // namespace gv
