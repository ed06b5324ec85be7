// The per-user settings of the game: the online server's name and the message of the day's values.
// On the desktop they live in a key file under the user's configuration folder; tests keep them in
// memory. A missing or unreadable store gives the fallback values and never stops the game.
#pragma once

#include <string>

namespace gv {

class UserSettings {
 public:
  virtual ~UserSettings() = default;
  virtual std::string GetString(const std::string& group, const std::string& key,
                                const std::string& fallback) = 0;
  virtual int GetInt(const std::string& group, const std::string& key, int fallback) = 0;
  // Writing may fail (a read-only folder, a broken file that is not ours to overwrite): the value
  // is then simply not kept.
  virtual void WriteString(const std::string& group, const std::string& key,
                           const std::string& value) = 0;
  virtual void WriteInt(const std::string& group, const std::string& key, int value) = 0;
};

// The online service's server: "host" or "host:port" from [Online] Server, else "localhost:8134".
// A value that is not a plain host name with an optional port (it would change the path or the
// scheme of the address) counts as missing.
inline constexpr const char* kDefaultOnlineServer = "localhost:8134";
std::string OnlineServer(UserSettings& settings);

}  // namespace gv
