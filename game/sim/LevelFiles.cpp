// Level files and level sequences: the custom sequence file, level loading and the level start.
#include "game/sim/LevelFiles.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "game/sim/Game.h"
#include "platform/TextFile.h"

namespace gv {

namespace {

constexpr int kNormalValues = (kNormalCols - 1) * (kNormalRows - 1);  // columns 1..39, rows 1..29
constexpr int kLargeValues = kLargeCols * kLargeRows;

}  // namespace

void UseStandardLevels(GameSettings& settings) {
  settings.levelSequence = kSequenceOriginal;
  settings.levelCount = kStandardLevels;
  settings.levels.Resize(kStandardLevels + 1);
  for (int i = 1; i <= kStandardLevels; ++i) settings.levels[i] = "lev" + std::to_string(i);
}

void UseLargeLevels(GameSettings& settings) {
  settings.levelSequence = kSequenceOriginal;
  settings.levelCount = kLargeLevels;
  settings.levels.Resize(kLargeLevels + 1);
  for (int i = 1; i <= kLargeLevels; ++i) settings.levels[i] = "dm" + std::to_string(i);
}

LevelText ParseLevelText(const std::string& text, int maxValues) {
  LevelText out;
  const size_t eol = text.find('\n');
  std::string first = text.substr(0, eol);
  if (!first.empty() && first.back() == '\r') first.pop_back();
  out.arenaWord = first.substr(0, 99);
  if (eol == std::string::npos) return out;

  std::istringstream in(text.substr(eol + 1));
  int v = 0;
  while (static_cast<int>(out.values.size()) < maxValues && in >> v)
    out.values.push_back(std::clamp(v, 0, 9));
  return out;
}

bool StaysInLevelsFolder(const std::string& name) {
  if (name.empty()) return true;
  if (name.find('\0') != std::string::npos || name[0] == '/' || name[0] == '\\') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

bool Game::ReadSequenceFile(const std::string& name, CheckedVector<std::string>& levels,
                            int& levelCount) {
  std::string text, reason;
  const LimitedRead read =
      ReadRegularTextFile(NativePath(name), kMaxSequenceFileBytes, text, &reason);
  if (read == LimitedRead::NotFound) {
    platform.ui.MessageBox("Custom maps file not found!  Please re-check the file name",
                           "Illegal file name", MsgIcon::Stop, MsgButtons::Ok);
    return false;
  }
  if (read == LimitedRead::Unreadable) {
    platform.ui.MessageBox("Custom maps file \"" + name + "\" cannot be read: " + reason +
                               ".  Please re-check the file name",
                           "Illegal file name", MsgIcon::Stop, MsgButtons::Ok);
    return false;
  }
  if (read == LimitedRead::TooLarge) {
    platform.ui.MessageBox("Custom maps file \"" + name +
                               "\" is too large!\nA level sequence holds at most 1 MB."
                               "\n\nPlease re-check the file name.",
                           "CRITICAL ERROR", MsgIcon::Stop, MsgButtons::Ok);
    return false;
  }
  // One name a line; the line break that ends the last line does not start another level.
  std::vector<std::string> names;
  bool anyName = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    names.push_back(text.substr(pos, std::min<size_t>(eol - pos, 199)));
    anyName = anyName || !names.back().empty();
    pos = eol + 1;
  }
  if (!anyName) {
    platform.ui.MessageBox("Custom maps file holds no level names!  Please re-check the file name",
                           "Illegal file name", MsgIcon::Stop, MsgButtons::Ok);
    return false;
  }
  const int count = static_cast<int>(names.size());
  levels.Resize(count + 1);
  for (int i = 1; i <= count; ++i) levels[i] = std::move(names[i - 1]);
  levelCount = count;
  return true;
}

namespace {

// `what` follows the quoted path: "not found!" for a file that is not there, or why one that is
// there cannot be read.
[[noreturn]] void LevelNotRead(Game& game, const std::string& path,
                               const std::string& what = "not found!") {
  game.platform.ui.MessageBox("File \"" + path + "\" " + what +
                                  "\nPlease reinstall Gorlids Vrakka."
                                  "\n\nTerminating program...",
                              "CRITICAL ERROR", MsgIcon::Stop, MsgButtons::Ok);
  game.platform.system.Exit(1);
}

}  // namespace

void Game::StartLevel() {
  platform.system.SetCursorPos(0, 0);
  match.finishCount = 0;
  match.gateTurn = 0;
  match.praiseDue = 0;
  match.flawlessDue = 0;
  if (settings.mode != kModeSaved) match.gateState = 0;
  platform.screen.Invalidate();

  if (settings.wormCount > 1) {
    ++match.round;
    MatchBookkeeping();
  } else {
    ++match.levelIndex;
  }
  if (match.levelIndex > settings.levelCount) {
    // Round the sequence again. Only a single player goes on to the next pass: multiplayer
    // games always play pass 1.
    match.levelIndex = 1;
    if (settings.wormCount == 1) {
      if (++match.pass == 5) match.bonusMode = -1;
      SetPassSprites();
    }
  }

  const std::string name = settings.levels[match.levelIndex];
  const std::string path = "levels//" + name + ".gor";
  // A custom sequence may only name files in the levels folder and the folders below it.
  if (!StaysInLevelsFolder(name)) LevelNotRead(*this, path);
  LoadLevel(name);

  if (settings.wormCount > 1) {
    RedrawArena(true);
    if (hooks.RunCountdown(match.round, settings.rounds)) {
      hooks.ExitProgram();
      return;
    }
  }
  // A resumed game keeps the worms, food and gate of its saved record.
  if (settings.mode != kModeSaved) {
    match.foodState = kFoodPlaceNew;
    for (int w = 1; w <= settings.wormCount; ++w)
      worms[w].Respawn(settings.arenaSize, everlasting.SpawnGrowth(kSpawnGrowth));
  }
}

LimitedRead LevelFolder::Read(const std::string& name, std::string& text,
                              std::string* reason) const {
  return ReadRegularTextFile(folder_ + NativePath("levels//" + name + ".gor"), kMaxLevelFileBytes,
                             text, reason);
}

LimitedRead LevelTextSource::Read(const std::string& name, std::string& text, std::string*) const {
  const auto it = texts_.find(name);
  if (it == texts_.end()) return LimitedRead::NotFound;
  text = it->second;
  return LimitedRead::Ok;
}

void Game::LoadLevel(const std::string& name) {
  const std::string path = "levels//" + name + ".gor";
  std::string text, reason;
  const LimitedRead read = levelSource->Read(name, text, &reason);
  if (read == LimitedRead::NotFound) LevelNotRead(*this, path);
  if (read == LimitedRead::Unreadable) LevelNotRead(*this, path, "cannot be read: " + reason + ".");
  if (read == LimitedRead::TooLarge) {
    platform.ui.MessageBox("Level \"" + path +
                               "\" is too large!\nA level file holds at most 64 KB."
                               "\n\nTerminating program...",
                           "CRITICAL ERROR", MsgIcon::Stop, MsgButtons::Ok);
    platform.system.Exit(1);
  }

  const bool large = settings.arenaSize == kArenaLarge;
  const LevelText level = ParseLevelText(text, large ? kLargeValues : kNormalValues);
  if (level.arenaWord != settings.arenaSize) {
    platform.ui.MessageBox("Level \"" + path + "\" is a" + level.arenaWord +
                               " arena!\nMake sure all arenas in your levels.txt are the same"
                               "\nsize and follow the server settings.\n\nTerminating program...",
                           "CRITICAL ERROR", MsgIcon::Stop, MsgButtons::Ok);
    platform.system.Exit(1);
  }

  // The numbers run down one column at a time. Cells the file does not reach keep what they had.
  const int n = static_cast<int>(level.values.size());
  if (large) {
    for (int k = 0; k < n; ++k) largeGrid[k / kLargeRows][k % kLargeRows] = level.values[k];
  } else {
    for (int k = 0; k < n; ++k)
      normalGrid[1 + k / (kNormalRows - 1)][1 + k % (kNormalRows - 1)] = level.values[k];
  }
}

}  // namespace gv
