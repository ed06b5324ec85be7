// The HTTP fetch's handling of an answer, through a transport that answers from the input: the
// status (a password asked for, one redirect), the headers and the body in pieces of any size,
// cut off or not. Whatever comes, the fetch returns the body's lines joined by "\n" (without a
// line that a broken connection left unfinished), the local file holds the same as text, and only
// the answers the rules refuse show a message.
//
// The input: byte 0 picks the status and the break, byte 1 the piece size, byte 2 the answer after
// a redirect; the rest up to the first "\n" is a redirect's header line, the remainder the body.
#include <cstdint>
#include <string>

#include "game/online/HttpFetch.h"
#include "platform/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/OnlineFuzz.h"

namespace {

using namespace gv;
using fuzz::Broken;

constexpr int kStatuses[] = {200, 200, 404, 500, 301, 302, 303, 401};

// The body's lines as the fetch keeps them.
std::string Lines(const std::string& body, bool cut) {
  std::string out;
  size_t start = 0;
  bool first = true;
  for (size_t lf; (lf = body.find('\n', start)) != std::string::npos; start = lf + 1) {
    if (!first) out += '\n';
    out.append(body, start, lf - start);
    first = false;
  }
  if (!cut && start < body.size()) {
    if (!first) out += '\n';
    out.append(body, start);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterTempFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t pick = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const size_t lf = rest.find('\n');
  const std::string headerLine = lf == std::string::npos ? rest : rest.substr(0, lf);
  const std::string body = lf == std::string::npos ? std::string() : rest.substr(lf + 1);

  fuzz::FakeTransport transport;
  fuzz::Reply& first = transport.replies["/first"];
  first.status = kStatuses[pick & 7];
  first.cut = (pick & 8) != 0;
  first.chunk = 1 + data[1];
  first.body = body;
  first.retryStatus = (pick & 16) ? 200 : 0;
  transport.passwordGiven = (pick & 32) != 0;
  const bool redirect = first.status >= 301 && first.status <= 303;
  if (redirect) {
    first.headers = headerLine + "\r\n";
    // Wherever the redirect leads on this server, the same answer waits there.
    fuzz::Reply second = first;
    second.status = data[2] & 1 ? 200 : kStatuses[data[2] % 8];
    second.retryStatus = 0;
    second.headers.clear();
    for (const char* path : {"/", "/next", "/first"}) transport.replies[path] = second;
  }

  fuzz::CountingUi ui;
  DeleteFile("fetched.txt");
  const std::string result =
      HttpFetch(transport, ui, "http://localhost:8134/first", std::string("fetched.txt"));

  if (transport.requests > 2) Broken("more than one redirect followed");
  if (ui.boxes > 1) Broken("more than one message");
  // A password refused is the only answer without a redirect that is not content.
  const bool plain = !redirect && (first.status != 401 || transport.passwordGiven);
  if (plain && ui.boxes != 0) Broken("a message for an answer that is content");
  const bool redirected = redirect && ui.boxes == 0 && transport.answered == 2;
  if ((plain || redirected) && result != Lines(body, first.cut)) Broken("the body's lines");
  if (ui.boxes == 0) {
    const auto file = ReadBinaryFile("fetched.txt");
    if (file && *file != EncodeText(result)) Broken("the local file is not the result");
  } else if (!result.empty()) {
    Broken("a refused answer gave content");
  }
  return 0;
}
