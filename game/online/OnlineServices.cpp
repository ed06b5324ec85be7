// Version check, news and access gate, and where the server comes from.
#include "game/online/OnlineServices.h"

#include <cctype>

#include "game/online/HttpFetch.h"
#include "platform/FileLayer.h"
#include "platform/TextFile.h"

namespace gv {
namespace {

constexpr const char* kNoConnection[] = {
    "INTERNET NOT FOUND!",
    "You will be unable to compete for world records, download the latest news or check for "
    "upgrades during this session."};
constexpr const char* kAccessDenied[] = {
    "ACCESS DENIED!",
    "Sorry, but you will temporarily be unable to download game data.  If there is an upgrade "
    "available, please upgrade Gorlids to regain access.  If not, please be patient; we are "
    "working hard to fix the problem."};

// "news.dat" with a notice of two lines in place of the news: the headline, a line feed, the
// message, and no line feed after it. The file is the game's own: whatever stands at its name (a
// link, a FIFO) is replaced, and nothing a link points at is written.
void WriteNotice(const OnlineContext& online, const char* const (&notice)[2]) {
  ReplaceOwned(online.NewsFile(), EncodeText(std::string(notice[0]) + "\n" + notice[1]));
}

bool IsServerName(const std::string& server) {
  if (server.empty()) return false;
  for (char c : server) {
    const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ||
                    c == '_' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return ParseUrl("http://" + server + "/").has_value();
}

}  // namespace

std::string OnlineServer(UserSettings& settings) {
  std::string server = settings.GetString("Online", "Server", kDefaultOnlineServer);
  const size_t first = server.find_first_not_of(" \t");
  const size_t last = server.find_last_not_of(" \t");
  server = first == std::string::npos ? std::string() : server.substr(first, last - first + 1);
  return IsServerName(server) ? server : kDefaultOnlineServer;
}

std::string OnlineUrl(UserSettings& settings, const char* path) {
  return "http://" + OnlineServer(settings) + path;
}

void RunOnlineServices(OnlineContext& online) {
  auto fetch = [&](const char* path, const std::optional<std::string>& localFile) {
    return HttpFetch(online.transport, online.ui, OnlineUrl(online.settings, path), localFile);
  };

  online.text = fetch(kNewsPath, online.NewsFile());
  // Nothing at all (an empty news file too) means no connection: the version and the access list
  // are not asked for.
  if (online.text.empty()) {
    WriteNotice(online, kNoConnection);
    return;
  }

  online.text = fetch(kVersionPath, std::nullopt);
  if (online.text != kVersionCode &&
      online.ui.MessageBox("UPGRADE AVAILABLE!\r\nWould you like to download it?", "Upgrade",
                           MsgIcon::None, MsgButtons::YesNo) == MsgResult::Yes) {
    // The upgrade runs beside the game; whether it started is not reported.
    online.system.StartProgram(online.folder + "/" + kUpgradeProgram);
  }

  online.text = fetch(kAccessPath, std::nullopt);
  if (online.text == kAccessAll || online.text == kVersionCode) return;
  WriteNotice(online, kAccessDenied);
}

}  // namespace gv
