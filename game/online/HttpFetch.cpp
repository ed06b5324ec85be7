// The download rules: the request, the password retry, the one redirect, the status checks, and the
// body kept line by line in the result and the local file.
#include "game/online/HttpFetch.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "platform/FileLayer.h"
#include "platform/TextFile.h"

namespace gv {
namespace {

// The download's own failure, after its message has been shown. 1: the URL refused or access
// denied; 2: a redirect that cannot be followed, or a bad status after it.
struct FetchFailure {
  int code;
};

[[noreturn]] void Fail(Ui& ui, const std::string& text, int code) {
  ui.MessageBox(text, kFetchCaption, MsgIcon::Stop, MsgButtons::Ok);
  throw FetchFailure{code};
}

// The header a redirect names its new location in, as it is looked for: with its space.
constexpr std::string_view kLocationHeader = "Location: ";

std::string HeaderName(const std::string& header) { return header.substr(0, header.find(':')); }

// The body as it comes in, cut into lines: a line is complete at its line feed; what follows the
// last line feed is a line only once the body has ended cleanly. The local file is the game's
// own: what came replaces whatever stands at its name (never written through a link, never
// opened in a way that waits) once the download ends, cleanly or not.
class BodyLines {
 public:
  BodyLines(std::string& result, const std::optional<std::string>& localFile)
      : result_(result), localFile_(localFile) {}
  ~BodyLines() {
    if (localFile_) ReplaceOwned(*localFile_, file_);
  }
  BodyLines(const BodyLines&) = delete;
  BodyLines& operator=(const BodyLines&) = delete;

  void Add(const std::string& data) {
    pending_ += data;
    size_t start = 0;
    for (size_t lf; (lf = pending_.find('\n', start)) != std::string::npos; start = lf + 1)
      Line(pending_.substr(start, lf - start));
    pending_.erase(0, start);
  }
  void End() {
    if (!pending_.empty()) Line(pending_);
    pending_.clear();
  }

 private:
  void Line(const std::string& line) {
    if (lines_++ > 0) {
      result_ += '\n';
      Write("\n");
    }
    result_ += line;
    Write(line);
  }
  void Write(const std::string& text) {
    if (localFile_) file_ += EncodeText(text);
  }

  std::string& result_;
  std::optional<std::string> localFile_;
  std::string file_;  // the local file's bytes
  std::string pending_;
  int lines_ = 0;
};

// True when `location` starts with a scheme other than http ("file:", "ftp:"), whether or not the
// rest parses as a URL: "file:///etc/passwd" has no server, yet it names a resource of another
// kind.
bool NamesOtherScheme(const std::string& location) {
  const size_t colon = location.find(':');
  if (colon == std::string::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(location[0])))
    return false;
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(location[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme != "http";
}

std::unique_ptr<HttpRequest> SendRequest(HttpTransport& transport, const HttpUrl& url,
                                         int& status) {
  auto request = transport.OpenRequest(url, FetchRequestHeaders());
  status = request->Send();
  return request;
}

}  // namespace

std::vector<std::string> FetchRequestHeaders() {
  std::vector<std::string> headers = {std::string("User-Agent: ") + kFetchAgent};
  for (const char* extra : {"Accept: text/*", "User-Agent: MFC_Tear_Sample"}) {
    bool present = false;
    for (const std::string& header : headers) present |= HeaderName(header) == HeaderName(extra);
    if (!present) headers.push_back(extra);
  }
  return headers;
}

std::string HttpFetch(HttpTransport& transport, Ui& ui, const std::string& url,
                      const std::optional<std::string>& localFile) {
  if (!transport.OpenSession()) {
    // The game has always said this when no session opens; players and the tests know it by these
    // words.
    ui.MessageBox("MFC Failed to initialize.", kFetchCaption, MsgIcon::Stop, MsgButtons::Ok);
    return {};
  }
  std::string result;
  try {
    const auto parsed = ParseUrl(url);
    if (!parsed || !parsed->IsHttp())
      Fail(ui, "Error: can only use URLs beginning with http://", 1);
    int status = 0;
    auto request = SendRequest(transport, *parsed, status);

    if (status == 401) {
      if (!request->AskPasswordAndRetry()) Fail(ui, "Access denied: Invalid password", 1);
      // One more try; a second refusal is read like any other answer.
      status = request->Send();
    }

    if (status == 301 || status == 302 || status == 303) {
      const std::string headers = request->RawHeaders();
      const size_t at = headers.find(kLocationHeader);
      if (at == std::string::npos) Fail(ui, "Error: Site redirects with no new location", 2);
      // Up to the line feed: the carriage return before it is part of the location.
      const size_t from = at + kLocationHeader.size();
      const size_t lf = headers.find('\n', from);
      const std::string location =
          headers.substr(from, lf == std::string::npos ? std::string::npos : lf - from);
      request.reset();
      const auto target = ParseUrl(location);
      if (NamesOtherScheme(location) || (target && !target->IsHttp()))
        Fail(ui, "Error: the redirected URL does not reference a HTTP resource.", 2);
      if (!target) Fail(ui, "Error: the redirected URL could not be parsed.", 2);
      request = SendRequest(transport, *target, status);
      if (status != 200) Fail(ui, "Error: Got status code \n" + std::to_string(status), 2);
    }

    // Any other answer, an error page too, is the content.
    BodyLines lines(result, localFile);
    std::string data;
    while (request->ReadBody(data)) {
      lines.Add(data);
      data.clear();
    }
    lines.Add(data);
    lines.End();
  } catch (const InternetError&) {
    // No message: the caller sees what came, or nothing.
  } catch (const FetchFailure&) {
    // Its message has been shown.
  }
  transport.CloseSession();
  return result;
}

}  // namespace gv
