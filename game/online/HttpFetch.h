// HttpFetch: one small text file from the online service's web server, by HTTP GET.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/HttpTransport.h"
#include "platform/Platform.h"

namespace gv {

// The caption of every message the download shows, and the agent it names itself.
inline constexpr const char* kFetchCaption = "TEAR";
// The online service knows the game by this agent name: keep it as it is.
inline constexpr const char* kFetchAgent = "TEAR - MFC Sample App";

// The request's headers: the session's agent first, then the fixed extra headers wherever the
// request does not already have a header of that name (so one User-Agent, the agent's).
std::vector<std::string> FetchRequestHeaders();

// Downloads `url` and returns the body: its lines, each without its line feed (a carriage return
// before it stays), joined by "\n", no "\n" after the last. With `localFile`, the same lines are
// written to that file as a text file (CR LF line ends), one at a time, flushed as they come.
// Follows one redirect (301, 302, 303) and no more. Every failure shows its message (caption
// "TEAR", stop icon) or, for a network failure, nothing, and returns what was read so far: the
// lines that came in full before a connection broke in the body, else the empty string. Blocks
// until done.
std::string HttpFetch(HttpTransport& transport, Ui& ui, const std::string& url,
                      const std::optional<std::string>& localFile = std::nullopt);

}  // namespace gv
