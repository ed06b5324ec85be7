// The online services' HTTP transport on libcurl: one handle for the whole session, so the three
// downloads share their connection. It never holds the player up for long: a refused connection or
// an unknown host fails at once, connecting gives up after 2 s, a download that stalls ends within
// 5 s. The proxy is the user's usual one (libcurl's http_proxy, no_proxy, ... variables).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/HttpTransport.h"

typedef void CURL;

namespace gv::gtk {

// A user name and password for a server that asks for them. The password is wiped from memory when
// the request is done with it; it is never written anywhere.
struct Credentials {
  std::string user, password;
};

class CurlTransport final : public HttpTransport {
 public:
  // Asked when a server answers 401: the user's name and password, or nothing when they declined.
  using PasswordPrompt = std::function<std::optional<Credentials>(const std::string& server)>;

  static constexpr long kConnectTimeoutMs = 2000;
  // Less than one byte a second over this long ends the download.
  static constexpr long kLowSpeedSeconds = 4;
  // No byte of the body for this long ends it too (libcurl's own speed check averages over
  // several seconds, so a stall after a first burst would outlast it).
  static constexpr long kStallMs = 3500;
  // A whole download never takes longer, however slowly the bytes trickle in.
  static constexpr long kTotalTimeoutMs = 10000;
  // The files are a few lines long: a body larger than this is cut there.
  static constexpr size_t kMaxBody = 1 << 20;

  explicit CurlTransport(PasswordPrompt prompt = nullptr);
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  bool OpenSession() override;
  std::unique_ptr<HttpRequest> OpenRequest(const HttpUrl& url,
                                           const std::vector<std::string>& headers) override;
  void CloseSession() override {}

  // The URL libcurl is given for `url`: libcurl refuses control characters, so the carriage return
  // a redirect's location ends in is left off here (and only here).
  static std::string CurlUrl(const HttpUrl& url);

 private:
  PasswordPrompt prompt_;
  CURL* curl_ = nullptr;
};

}  // namespace gv::gtk
