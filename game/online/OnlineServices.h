// The online services: the news, the version check with its upgrade question, and the access gate,
// fetched in that order each time the message of the day is built.
#pragma once

#include <string>

#include "platform/HttpTransport.h"
#include "platform/Platform.h"
#include "platform/UserSettings.h"

namespace gv {

// This game's own version code, and the access list's word for "every version".
inline constexpr const char* kVersionCode = "134";
inline constexpr const char* kAccessAll = "ALL";

// The paths of the three files on the online service's web server.
inline constexpr const char* kNewsPath = "/gorlids/data/news.dat";
inline constexpr const char* kVersionPath = "/gorlids/data/version.dat";
inline constexpr const char* kAccessPath = "/gorlids/data/access.dat";

// The local news file in the game folder, and the upgrade program beside it.
inline constexpr const char* kNewsFile = "news.dat";
inline constexpr const char* kUpgradeProgram = "AutoUpgrade";

// What the online code asks of the platform.
struct OnlineContext {
  HttpTransport& transport;
  Ui& ui;
  System& system;
  UserSettings& settings;
  std::string folder = ".";  // the game folder, where "news.dat" lives
  // The last download's result; the message of the day later keeps its headline here.
  std::string text{};

  std::string NewsFile() const { return folder + "/" + kNewsFile; }
};

// "http://" + the server + `path`.
std::string OnlineUrl(UserSettings& settings, const char* path);

// The three downloads: the news into "news.dat" (or the no-connection notice), the version (the
// upgrade question when it is not ours; Yes starts the upgrade program and goes on at once), then
// the access list (the access-denied notice unless it admits every version or ours).
void RunOnlineServices(OnlineContext& online);

}  // namespace gv
