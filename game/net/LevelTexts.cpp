// Gathering the level texts of a network match on the host.
#include "game/net/LevelTexts.h"

#include "game/net/NetMessages.h"
#include "game/sim/LevelFiles.h"
#include "platform/TextFile.h"

namespace gv::net {

bool CollectLevelTexts(const GameSettings& settings, const std::string& folder,
                       std::map<std::string, std::string>& texts, std::string& error) {
  texts.clear();
  for (int i = 1; i <= settings.levelCount; ++i) {
    const std::string& name = settings.levels[i];
    if (texts.count(name)) continue;
    const std::string path = "levels//" + name + ".gor";
    if (!StaysInLevelsFolder(name) || name.size() > kMaxLevelNameBytes) {
      error = "Level \"" + path + "\" is outside the levels folder.";
      return false;
    }
    if (static_cast<int>(texts.size()) == kMaxLevelTexts) {
      error = "A network game plays at most " + std::to_string(kMaxLevelTexts) + " level files.";
      return false;
    }
    std::string text, reason;
    const LimitedRead read =
        ReadRegularTextFile(folder + NativePath(path), kMaxLevelFileBytes, text, &reason);
    if (read != LimitedRead::Ok) {
      error = "Level \"" + path + "\" " +
              (read == LimitedRead::NotFound   ? std::string("not found!")
               : read == LimitedRead::TooLarge ? std::string("is too large!")
                                               : "cannot be read: " + reason + ".");
      return false;
    }
    if (ParseLevelText(text, kLargeCols * kLargeRows).arenaWord != settings.arenaSize) {
      error = "Level \"" + path + "\" is not a " + settings.arenaSize + " arena!";
      return false;
    }
    texts[name] = text;
  }
  return true;
}

}  // namespace gv::net
