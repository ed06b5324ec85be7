// HttpFetch on libcurl against a real web server on loopback (tests/gtk/online_test_server.py):
// the request sent, the bodies and the local file's bytes, 404 read as the body, one redirect
// followed and a second refused, the bad redirects, the password, a connection cut in the body,
// and the places where nothing answers, which must end quickly and quietly.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "game/online/HttpFetch.h"
#include "platform/TextFile.h"
#include "platform/gtk/CurlTransport.h"
#include "tests/support/FakePlatform.h"

extern char** environ;

namespace gv::gtk {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A listening socket on loopback that never accepts: connecting succeeds, nothing ever answers.
// Closed, its port refuses connections.
struct Listener {
  int fd = -1;
  int port = 0;
  Listener() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    listen(fd, 4);
  }
  ~Listener() { Close(); }
  void Close() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

class HttpFetchCurlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loopback is never reached through a proxy, whatever the machine's settings.
    setenv("no_proxy", "*", 1);
    // The server reads its standard input until this process ends, however it ends.
    int out[2], in[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    std::string script = GV_SOURCE_DIR "/tests/gtk/online_test_server.py";
    char python[] = "python3";
    char* argv[] = {python, script.data(), nullptr};
    ASSERT_EQ(posix_spawnp(&server_, "python3", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(in[0]);
    serverInput_ = in[1];
    std::FILE* lines = fdopen(out[0], "r");
    ASSERT_EQ(std::fscanf(lines, "%d", &port_), 1) << "the test server did not start";
    std::fclose(lines);
  }
  static void TearDownTestSuite() {
    if (server_ > 0) {
      close(serverInput_);
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

  HttpFetchCurlTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gv-fetch-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
  }
  ~HttpFetchCurlTest() override { std::filesystem::remove_all(folder_); }

  static std::string Url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string Fetch(const std::string& path, bool toFile = false) {
    return HttpFetch(transport_, ui_, Url(path),
                     toFile ? std::optional(LocalFile()) : std::nullopt);
  }
  std::string LocalFile() const { return folder_ + "/news.dat"; }
  std::string LocalBytes() const { return ReadBinaryFile(LocalFile()).value_or("<none>"); }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& box : ui_.boxes) out.push_back(box.caption + ": " + box.text);
    return out;
  }

  static inline pid_t server_ = 0;
  static inline int serverInput_ = -1;
  static inline int port_ = 0;
  std::string folder_;
  int prompts_ = 0;
  std::optional<Credentials> typed_;
  CurlTransport transport_{[this](const std::string& server) {
    ++prompts_;
    EXPECT_EQ(server, "127.0.0.1");
    return typed_;
  }};
  test::FakeUi ui_;
};

TEST_F(HttpFetchCurlTest, RequestLineAndHeaders) {
  const std::string seen = Fetch("/echo") + "\n";
  EXPECT_EQ(seen.substr(0, seen.find('\n')), "GET /echo HTTP/1.1");
  EXPECT_NE(seen.find("\nUser-Agent: TEAR - MFC Sample App\n"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("User-Agent:"), seen.rfind("User-Agent:")) << "more than one User-Agent";
  EXPECT_NE(seen.find("\nAccept: text/*\n"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("Accept: */*"), std::string::npos) << seen;
}

TEST_F(HttpFetchCurlTest, BodiesAndTheLocalFile) {
  struct Case {
    const char* path;
    std::string result, file;
  } cases[] = {
      {"/134", "134", "134"},
      {"/two-lines", "first line\nsecond line", "first line\r\nsecond line"},
      {"/crlf", "one\r\ntwo\r", "one\r\r\ntwo\r"},
      {"/no-end", "alpha\n\nomega", "alpha\r\n\r\nomega"},
      {"/empty", "", ""},
      // An error page is the content, without a word.
      {"/missing", "<h1>Not here</h1>\nsorry", "<h1>Not here</h1>\r\nsorry"},
      // One redirect of each kind is followed.
      {"/moved-301", "first line\nsecond line", "first line\r\nsecond line"},
      {"/moved-302", "first line\nsecond line", "first line\r\nsecond line"},
      {"/moved-303", "first line\nsecond line", "first line\r\nsecond line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::filesystem::remove(LocalFile());
    EXPECT_EQ(Fetch(c.path, true), c.result);
    EXPECT_EQ(LocalBytes(), c.file);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
  }
  // Without a local file name no file is made.
  std::filesystem::remove(LocalFile());
  EXPECT_EQ(Fetch("/two-lines"), "first line\nsecond line");
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(HttpFetchCurlTest, RedirectsThatCannotBeFollowed) {
  struct Case {
    const char* path;
    const char* message;
  } cases[] = {
      {"/moved-twice", "TEAR: Error: Got status code \n302"},
      {"/moved-to-missing", "TEAR: Error: Got status code \n404"},
      {"/moved-nowhere", "TEAR: Error: Site redirects with no new location"},
      // The location is looked for exactly as "Location: ".
      {"/moved-lower-case", "TEAR: Error: Site redirects with no new location"},
      {"/moved-ftp", "TEAR: Error: the redirected URL does not reference a HTTP resource."},
      // A local file is never read, though "file:///..." has no server to parse.
      {"/moved-file", "TEAR: Error: the redirected URL does not reference a HTTP resource."},
      {"/moved-relative", "TEAR: Error: the redirected URL could not be parsed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ui_.boxes.clear();
    EXPECT_EQ(Fetch(c.path, true), "");
    ASSERT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(ui_.boxes[0].icon, MsgIcon::Stop);
    EXPECT_FALSE(FileExists(LocalFile()));
  }
}

TEST_F(HttpFetchCurlTest, PasswordAskedOnceThenRetried) {
  // Declined: refused without a retry.
  EXPECT_EQ(Fetch("/password", true), "");
  EXPECT_EQ(Messages(), std::vector<std::string>{"TEAR: Access denied: Invalid password"});
  EXPECT_EQ(prompts_, 1);
  EXPECT_FALSE(FileExists(LocalFile()));

  // Given: one retry with them, and the page is read.
  ui_.boxes.clear();
  typed_ = Credentials{"worm", "secret"};
  EXPECT_EQ(Fetch("/password"), "welcome in");
  EXPECT_EQ(prompts_, 2);
  EXPECT_EQ(Messages(), std::vector<std::string>{});

  // A wrong password: the second refusal is read as the content.
  typed_ = Credentials{"worm", "wrong"};
  EXPECT_EQ(Fetch("/password"), "who are you?");
  EXPECT_EQ(prompts_, 3);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(HttpFetchCurlTest, ConnectionCutInTheBodyKeepsTheLinesSoFar) {
  EXPECT_EQ(Fetch("/cut", true), "line one\nline two");
  EXPECT_EQ(LocalBytes(), "line one\r\nline two");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(HttpFetchCurlTest, NothingAnsweringEndsQuietlyAndSoon) {
  Listener refused;
  const int closedPort = refused.port;
  refused.Close();
  Listener silent;
  struct Case {
    std::string url;
    std::string result;
    double within;  // seconds
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/news.dat", "", 1.0},
      {"http://nosuchhost.invalid/news.dat", "", 3.0},
      // Accepts and never answers; then a body that stops coming.
      {"http://127.0.0.1:" + std::to_string(silent.port) + "/news.dat", "", 7.0},
      {Url("/stall"), "early line", 7.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto start = Clock::now();
    EXPECT_EQ(HttpFetch(transport_, ui_, c.url), c.result);
    EXPECT_LT(SecondsSince(start), c.within);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace gv::gtk
