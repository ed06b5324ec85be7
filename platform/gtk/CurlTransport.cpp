// Requests through libcurl's easy interface: each Send runs the whole exchange and keeps the
// status, the raw headers and the body; the body is then handed out, and a connection that broke in
// the middle of it shows as an error after what came.
#include "platform/gtk/CurlTransport.h"

#include <curl/curl.h>
#include <string.h>

#include <chrono>
#include <mutex>

namespace gv::gtk {
namespace {

void Wipe(std::string& secret) {
  explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

std::string WithoutTrailingCr(std::string text) {
  while (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(CURL* curl, std::string url, const std::vector<std::string>& headers,
              CurlTransport::PasswordPrompt& prompt, std::string server)
      : curl_(curl), url_(std::move(url)), prompt_(prompt), server_(std::move(server)) {
    for (const std::string& header : headers)
      headers_ = curl_slist_append(headers_, header.c_str());
  }
  ~CurlRequest() override {
    curl_slist_free_all(headers_);
    Wipe(credentials_.password);
  }

  int Send() override {
    status_ = 0;
    rawHeaders_.clear();
    body_.clear();
    handedOut_ = false;
    curl_easy_reset(curl_);
    curl_easy_setopt(curl_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, CurlTransport::kConnectTimeoutMs);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, CurlTransport::kLowSpeedSeconds);
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &CurlRequest::OnProgress);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
    lastBytes_ = -1;
    lastByteAt_ = std::chrono::steady_clock::now();
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, CurlTransport::kTotalTimeoutMs);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &CurlRequest::OnHeader);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlRequest::OnBody);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
    const bool withPassword = !credentials_.user.empty() || !credentials_.password.empty();
    if (withPassword) {
      // The strongest scheme the server offers; Basic only where it offers nothing else.
      curl_easy_setopt(curl_, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
      curl_easy_setopt(curl_, CURLOPT_USERNAME, credentials_.user.c_str());
      curl_easy_setopt(curl_, CURLOPT_PASSWORD, credentials_.password.c_str());
    }
    const CURLcode result = curl_easy_perform(curl_);
    if (withPassword) {
      // libcurl keeps its own copy until the handle is reset: reset it now, and forget ours.
      curl_easy_setopt(curl_, CURLOPT_PASSWORD, "");
      Wipe(credentials_.password);
      credentials_.user.clear();
    }
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    // No status line at all: nothing answered.
    if (status == 0) throw InternetError{curl_easy_strerror(result)};
    broken_ = result != CURLE_OK;
    error_ = curl_easy_strerror(result);
    status_ = static_cast<int>(status);
    return status_;
  }

  std::string RawHeaders() override { return rawHeaders_; }

  bool AskPasswordAndRetry() override {
    if (!prompt_) return false;
    std::optional<Credentials> given = prompt_(server_);
    if (!given) return false;
    credentials_ = std::move(*given);
    Wipe(given->password);
    return true;
  }

  bool ReadBody(std::string& data) override {
    if (!handedOut_) {
      handedOut_ = true;
      data += body_;
      if (!body_.empty()) return true;
    }
    if (broken_) throw InternetError{error_};
    return false;
  }

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<CurlRequest*>(self);
    const std::string line(data, size * count);
    // A new status line (after "100 Continue", or an answer that made libcurl ask again with the
    // password) starts the headers over.
    if (line.rfind("HTTP/", 0) == 0) request->rawHeaders_.clear();
    request->rawHeaders_ += line;
    return size * count;
  }
  static int OnProgress(void* self, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
    auto* request = static_cast<CurlRequest*>(self);
    const auto at = std::chrono::steady_clock::now();
    if (now != request->lastBytes_) {
      request->lastBytes_ = now;
      request->lastByteAt_ = at;
      return 0;
    }
    return at - request->lastByteAt_ > std::chrono::milliseconds(CurlTransport::kStallMs);
  }
  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<CurlRequest*>(self);
    const size_t n = size * count;
    if (request->body_.size() + n > CurlTransport::kMaxBody) return 0;  // ends the download
    request->body_.append(data, n);
    return n;
  }

  CURL* curl_;
  std::string url_;
  curl_slist* headers_ = nullptr;
  CurlTransport::PasswordPrompt& prompt_;
  std::string server_;
  Credentials credentials_;
  int status_ = 0;
  std::string rawHeaders_, body_, error_;
  bool broken_ = false, handedOut_ = false;
  curl_off_t lastBytes_ = -1;  // body bytes at the last progress report
  std::chrono::steady_clock::time_point lastByteAt_;
};

}  // namespace

CurlTransport::CurlTransport(PasswordPrompt prompt) : prompt_(std::move(prompt)) {}

CurlTransport::~CurlTransport() {
  if (curl_) curl_easy_cleanup(curl_);
}

bool CurlTransport::OpenSession() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] { started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  if (!started) return false;
  if (!curl_) curl_ = curl_easy_init();
  return curl_ != nullptr;
}

std::string CurlTransport::CurlUrl(const HttpUrl& url) {
  const std::string server = WithoutTrailingCr(url.server);
  return "http://" + server + ":" + std::to_string(url.port) + WithoutTrailingCr(url.object);
}

std::unique_ptr<HttpRequest> CurlTransport::OpenRequest(const HttpUrl& url,
                                                        const std::vector<std::string>& headers) {
  if (!curl_) throw InternetError{"no session"};
  return std::make_unique<CurlRequest>(curl_, CurlUrl(url), headers, prompt_,
                                       WithoutTrailingCr(url.server));
}

}  // namespace gv::gtk
