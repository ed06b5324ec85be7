// Splitting a URL into scheme, server, port and object, as the HTTP fetch needs it.
#include <cctype>

#include "platform/HttpTransport.h"

namespace gv {
namespace {

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// "8134", or "8134" followed by the carriage return of a header line: the number. Nothing for
// anything else.
std::optional<int> PortNumber(const std::string& text) {
  size_t end = 0;
  long value = 0;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) && end < 6)
    value = value * 10 + (text[end++] - '0');
  if (end == 0 || value < 1 || value > 65535) return std::nullopt;
  for (size_t i = end; i < text.size(); ++i)
    if (text[i] != '\r' && text[i] != ' ' && text[i] != '\t') return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<HttpUrl> ParseUrl(const std::string& url) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return std::nullopt;
  HttpUrl out;
  for (size_t i = 0; i < colon; ++i) {
    if (!IsSchemeChar(url[i])) return std::nullopt;
    out.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  }
  const size_t start = colon + 3;
  const size_t slash = url.find('/', start);
  std::string authority =
      url.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
  out.object = slash == std::string::npos ? "/" : url.substr(slash);
  // A user name and password in the URL are not ours to send: the server part comes after them.
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string portText;
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    out.server = authority.substr(0, close + 1);
    const std::string rest = authority.substr(close + 1);
    if (!rest.empty() && rest[0] == ':')
      portText = rest.substr(1);
    else if (!rest.empty() && rest.find_first_not_of("\r \t") != std::string::npos)
      return std::nullopt;
  } else if (const size_t c = authority.rfind(':'); c != std::string::npos) {
    out.server = authority.substr(0, c);
    portText = authority.substr(c + 1);
  } else {
    out.server = authority;
  }
  if (out.server.empty() || out.server.find_first_not_of("\r \t") == std::string::npos)
    return std::nullopt;
  if (!portText.empty() || (authority.size() && authority.back() == ':')) {
    const auto port = PortNumber(portText);
    if (!port) return std::nullopt;
    out.port = *port;
  }
  return out;
}

}  // namespace gv
