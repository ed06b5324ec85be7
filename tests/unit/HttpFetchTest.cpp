// The download rules over a scripted transport: URLs split as the requests need them, the request
// headers, the password retry, the redirect's location taken with its carriage return, and the
// framework that cannot start. (The same rules against a real server: tests/gtk.)
#include <gtest/gtest.h>

#include "OnlineFakes.h"
#include "game/online/HttpFetch.h"

namespace gv::test {
namespace {

TEST(ParseUrlTest, SplitsWhatARequestNeeds) {
  struct Case {
    const char* url;
    bool parses;
    const char *scheme, *server;
    int port;
    const char* object;
  } cases[] = {
      {"http://localhost:8134/gorlids/data/news.dat", true, "http", "localhost", 8134,
       "/gorlids/data/news.dat"},
      {"HTTP://example.org", true, "http", "example.org", 80, "/"},
      {"http://[::1]:8134/a?b=c", true, "http", "[::1]", 8134, "/a?b=c"},
      {"http://user:pw@host/x", true, "http", "host", 80, "/x"},
      {"ftp://host/file", true, "ftp", "host", 80, "/file"},
      // A location header's carriage return stays where it ends.
      {"http://host/x\r", true, "http", "host", 80, "/x\r"},
      {"http://host:81\r", true, "http", "host", 81, "/"},
      {"/relative/path", false, "", "", 0, ""},
      {"no url at all", false, "", "", 0, ""},
      {"http://", false, "", "", 0, ""},
      {"http://host:99999/", false, "", "", 0, ""},
      {"http://host:x/", false, "", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto url = ParseUrl(c.url);
    ASSERT_EQ(url.has_value(), c.parses);
    if (!url) continue;
    EXPECT_EQ(url->scheme, c.scheme);
    EXPECT_EQ(url->server, c.server);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->object, c.object);
  }
}

TEST(HttpFetchRequestTest, OneUserAgentTheAgentsNameAndTextAccepted) {
  EXPECT_EQ(FetchRequestHeaders(),
            (std::vector<std::string>{"User-Agent: TEAR - MFC Sample App", "Accept: text/*"}));
}

class HttpFetchScripted : public OnlineFolder {};

TEST_F(HttpFetchScripted, RedirectLocationKeepsItsCarriageReturn) {
  transport.answers["/old"] = Answer(302, "", "Location: http://other:81/new\r\n");
  transport.answers["/new\r"] = Answer(200, "moved here\n");
  EXPECT_EQ(HttpFetch(transport, ui, "http://host/old"), "moved here");
  ASSERT_EQ(transport.requested.size(), 2u);
  EXPECT_EQ(transport.requested[1].server, "other");
  EXPECT_EQ(transport.requested[1].port, 81);
  EXPECT_EQ(transport.requested[1].object, "/new\r");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(HttpFetchScripted, PasswordRetriedOnceThenTheAnswerIsTheContent) {
  // Given a password: one more try, and whatever it brings (a second 401 too) is read.
  transport.passwordGiven = true;
  ScriptedAnswer refusal = Answer(401, "go away\n");
  refusal.retryStatus = 401;
  refusal.retryBody = "still no\n";
  transport.answers["/p"] = refusal;
  EXPECT_EQ(HttpFetch(transport, ui, "http://host/p"), "still no");
  EXPECT_EQ(transport.passwordQuestions, 1);
  EXPECT_TRUE(ui.boxes.empty());

  // Declined: refused, nothing read, nothing written.
  transport.passwordGiven = false;
  EXPECT_EQ(HttpFetch(transport, ui, "http://host/p", folder + "/news.dat"), "");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Access denied: Invalid password");
  EXPECT_EQ(ui.boxes[0].caption, "TEAR");
  EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
  EXPECT_FALSE(FileExists(folder + "/news.dat"));
}

TEST_F(HttpFetchScripted, RefusedUrlsAndAFrameworkThatCannotStart) {
  for (const char* url : {"ftp://host/news.dat", "news.dat", ""}) {
    ui.boxes.clear();
    EXPECT_EQ(HttpFetch(transport, ui, url), "") << url;
    ASSERT_EQ(ui.boxes.size(), 1u) << url;
    EXPECT_EQ(ui.boxes[0].text, "Error: can only use URLs beginning with http://");
    EXPECT_EQ(ui.boxes[0].caption, "TEAR");
  }
  EXPECT_TRUE(transport.requested.empty());

  ui.boxes.clear();
  transport.sessionOpens = false;
  EXPECT_EQ(HttpFetch(transport, ui, "http://host/x"), "");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "MFC Failed to initialize.");
  EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
}

}  // namespace
}  // namespace gv::test
