// Level files and level sequences: the custom sequence file, level loading and the level start.
#include "game/sim/LevelFiles.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "game/sim/Game.h"
#include "platform/TextFile.h"

namespace gv {

namespace {

constexpr int kNormalValues = 39 * 29;  // columns 1..39, rows 1..29
constexpr int kLargeValues = kLargeCols * kLargeRows;

}  // namespace

void UseStandardLevels(GameSettings& settings) {
  settings.levelSequence = "original";
  settings.levelCount = 9;
  settings.levels.Resize(10);
  for (int i = 1; i <= 9; ++i) settings.levels[i] = "lev" + std::to_string(i);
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

bool IsPlainLevelName(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

bool Game::ReadSequenceFile(const std::string& name, CheckedVector<std::string>& levels,
                            int& levelCount) {
  const auto text = ReadTextFile(NativePath(name));
  if (!text) {
    platform.ui.MessageBox("Custom maps file not found!  Please re-check the file name",
                           "Illegal file name", MsgIcon::Stop, MsgButtons::Ok);
    return false;
  }
  // One name a line; the line break that ends the last line does not start another level.
  int count = 0;
  size_t pos = 0;
  while (pos < text->size()) {
    size_t eol = text->find('\n', pos);
    if (eol == std::string::npos) eol = text->size();
    ++count;
    levels.Resize(count + 1);
    levels[count] = text->substr(pos, std::min<size_t>(eol - pos, 199));
    pos = eol + 1;
  }
  levelCount = count;
  return true;
}

namespace {

[[noreturn]] void LevelNotFound(Game& game, const std::string& path) {
  game.platform.ui.MessageBox("File \"" + path +
                                  "\" not found!\nPlease reinstall Gorlids Vrakka."
                                  "\n\nTerminating program...",
                              "CRITICAL ERROR", MsgIcon::Stop, MsgButtons::Ok);
  game.platform.system.Exit(1);
  std::abort();  // Exit does not come back
}

}  // namespace

void Game::StartLevel() {
  platform.system.SetCursorPos(0, 0);
  match.finishCount = 0;
  match.gateTurn = 0;
  match.praiseDue = 0;
  match.flawlessDue = 0;
  if (settings.mode != "saved") match.gateState = 0;
  platform.screen.Invalidate();

  if (settings.wormCount > 1) {
    ++match.round;
    MatchBookkeeping();
  } else {
    ++match.levelIndex;
  }
  if (match.levelIndex > settings.levelCount) {
    // Round the sequence again.
    match.levelIndex = 1;
    if (++match.pass == 5) match.bonusMode = -1;
    if (settings.wormCount == 1) SetPassSprites();
  }

  const std::string name = settings.levels[match.levelIndex];
  const std::string path = "levels//" + name + ".gor";
  // A custom sequence may only name files in the levels folder.
  if (!IsPlainLevelName(name)) LevelNotFound(*this, path);
  LoadLevelFile(path);

  if (settings.wormCount > 1) {
    DrawArena(true);
    if (hooks.RunCountdown(match.round, settings.rounds)) {
      hooks.ExitProgram();
      return;
    }
  }
  // A resumed game keeps the worms, food and gate of its saved record.
  if (settings.mode != "saved") {
    match.foodState = 1;
    for (int w = 1; w <= settings.wormCount; ++w) worms[w].Respawn(settings.arenaSize);
  }
}

void Game::LoadLevelFile(const std::string& path) {
  const auto text = ReadTextFile(NativePath(path));
  if (!text) LevelNotFound(*this, path);

  const bool large = settings.arenaSize == "large";
  const LevelText level = ParseLevelText(*text, large ? kLargeValues : kNormalValues);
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
    for (int k = 0; k < n; ++k) normalGrid[1 + k / 29][1 + k % 29] = level.values[k];
  }
}

}  // namespace gv
