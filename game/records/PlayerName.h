// The logged-on user's name as the game asks for it: into a buffer of fixed room, so a name that
// does not fit (with its terminating zero) counts as no name at all.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Platform.h"

namespace gv {

// The player name when the game has none: no user name, or one too long for the buffer.
inline constexpr const char* kDefaultPlayerName = "Gorlids";

// The user's name when it fits a buffer of `room` characters, else empty.
inline std::string UserNameWithin(System& system, std::size_t room) {
  std::string name = system.UserName();
  return name.size() < room ? name : std::string();
}

// The main window's `playerName` (room for 50): a failed look-up keeps the old value, and an empty
// value becomes "Gorlids". Refreshed at start-up and by the boss key.
inline void RefreshPlayerName(System& system, std::string& playerName) {
  const std::string name = UserNameWithin(system, 50);
  if (!name.empty()) playerName = name;
  if (playerName.empty()) playerName = kDefaultPlayerName;
}

// The main menu's `userName` (room for 250), the key it looks up saved games by.
inline std::string MenuUserName(System& system) {
  const std::string name = UserNameWithin(system, 250);
  return name.empty() ? std::string(kDefaultPlayerName) : name;
}

}  // namespace gv
