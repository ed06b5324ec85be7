// The HTTP client the online services talk through: URLs split into their parts, a session, one GET
// request at a time. The rules of a download (headers, status codes, the one redirect, what is
// kept) live in HttpFetch; the transport only moves bytes (libcurl on the desktop, scripts in the
// tests).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gv {

// A URL split into what a request needs. `object` is the path with its query, "/" when the URL has
// none. Nothing is trimmed: a carriage return at the end of a redirect's location stays in the part
// it ends.
struct HttpUrl {
  std::string scheme;  // lower case: "http", "ftp", ...
  std::string server;
  int port = 80;
  std::string object;
  bool IsHttp() const { return scheme == "http"; }
};

// Splits "scheme://server[:port][/object]". Nothing when the text is not a URL at all (no scheme,
// no server, a bad port). A scheme other than http still parses: the caller decides.
std::optional<HttpUrl> ParseUrl(const std::string& url);

// The transport's own failure: no network, an unknown host, a refused or timed-out connection, or
// the connection lost in the middle of the body. It shows nothing; the download just ends.
struct InternetError {
  std::string message;
};

// One GET request on an open connection.
class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  // Sends the request (again, when called a second time) and returns the status code. Throws
  // InternetError when no answer came.
  virtual int Send() = 0;
  // The answer's status line and headers as the server sent them, each line ended by CR LF.
  virtual std::string RawHeaders() = 0;
  // The user's answer to "this server wants a password": true when they gave a user name and
  // password to send with the next Send, false when they declined.
  virtual bool AskPasswordAndRetry() = 0;
  // Appends the next part of the body to `data`; false at its end. Throws InternetError when the
  // connection broke before the end (what came before it has been handed out already).
  virtual bool ReadBody(std::string& data) = 0;
};

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Opens the session; false when the HTTP library cannot start at all.
  virtual bool OpenSession() = 0;
  // Connects to `url`'s server and port and opens a GET request for its object with `headers`
  // ("Name: value", no line ends). Throws InternetError.
  virtual std::unique_ptr<HttpRequest> OpenRequest(const HttpUrl& url,
                                                   const std::vector<std::string>& headers) = 0;
  virtual void CloseSession() = 0;
};

}  // namespace gv
