// The three downloads behind the message of the day: the no-connection and access-denied notices
// byte for byte, the exact comparisons with "134" and "ALL", the upgrade question and the upgrade
// program, and where the server comes from.
#include <gtest/gtest.h>

#include "OnlineFakes.h"
#include "game/online/OnlineServices.h"

namespace gv::test {
namespace {

const std::string kNoConnectionBytes =
    "INTERNET NOT FOUND!\r\nYou will be unable to compete for world records, download the latest "
    "news or check for upgrades during this session.";
const std::string kAccessDeniedBytes =
    "ACCESS DENIED!\r\nSorry, but you will temporarily be unable to download game data.  If there "
    "is an upgrade available, please upgrade Gorlids to regain access.  If not, please be patient; "
    "we are working hard to fix the problem.";

class OnlineServicesTest : public OnlineFolder {};

TEST_F(OnlineServicesTest, NoConnectionWritesTheNoticeAndAsksNothingElse) {
  // Nothing answers at all; then a server that answers the news with an empty file.
  for (bool emptyNews : {false, true}) {
    SCOPED_TRACE(emptyNews);
    transport.requested.clear();
    if (emptyNews) ServeGoodService("");
    RunOnlineServices(online);
    EXPECT_EQ(NewsBytes(), kNoConnectionBytes);
    EXPECT_EQ(transport.Paths(), std::vector<std::string>{kNewsPath});
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(online.text, "");
  }
}

TEST_F(OnlineServicesTest, OurVersionAndAllAccessKeepTheServersNews) {
  ServeGoodService("Headline\r\nMessage\r\n");
  RunOnlineServices(online);
  EXPECT_EQ(transport.Paths(), (std::vector<std::string>{kNewsPath, kVersionPath, kAccessPath}));
  EXPECT_EQ(transport.requested[0].server, "localhost");
  EXPECT_EQ(transport.requested[0].port, 8134);
  // The server's carriage returns stay in their lines; the text file adds its own CR LF.
  EXPECT_EQ(NewsBytes(), "Headline\r\r\nMessage\r");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(system.started.empty());
  EXPECT_EQ(online.text, "ALL");
}

TEST_F(OnlineServicesTest, AnotherVersionAsksAboutTheUpgrade) {
  struct Case {
    const char* version;  // null: the version download fails
    MsgResult answer;
    bool starts;
  } cases[] = {{"135\n", MsgResult::No, false},
               {"135\n", MsgResult::Yes, true},
               {"134 \n", MsgResult::No, false},
               {nullptr, MsgResult::No, false},
               {"<h1>Not Found</h1>\n", MsgResult::Yes, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version ? c.version : "(no answer)");
    ServeGoodService();
    if (c.version)
      transport.answers[kVersionPath].body = c.version;
    else
      transport.answers.erase(kVersionPath);
    ui.boxes.clear();
    ui.answers = {c.answer};
    system.started.clear();
    system.startSucceeds = false;  // a missing upgrade program is not reported
    RunOnlineServices(online);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "UPGRADE AVAILABLE!\r\nWould you like to download it?");
    EXPECT_EQ(ui.boxes[0].caption, "Upgrade");
    EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(system.started, c.starts ? std::vector<std::string>{folder + "/AutoUpgrade"}
                                       : std::vector<std::string>{});
    // The rest goes on as before: the news stays.
    EXPECT_EQ(NewsBytes(), "Big news\r\nThe message");
    EXPECT_EQ(transport.requested.back().object, kAccessPath);
  }
}

TEST_F(OnlineServicesTest, AccessOnlyForAllOrOurVersion) {
  struct Case {
    const char* access;  // null: the access download fails
    bool granted;
  } cases[] = {{"ALL\n", true},       {"134", true}, {"133\n", false}, {"all\n", false},
               {"ALL\nALL\n", false}, {"", false},   {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.access ? c.access : "(no answer)");
    ServeGoodService();
    if (c.access)
      transport.answers[kAccessPath].body = c.access;
    else
      transport.answers.erase(kAccessPath);
    RunOnlineServices(online);
    EXPECT_EQ(NewsBytes(), c.granted ? "Big news\r\nThe message" : kAccessDeniedBytes);
    EXPECT_TRUE(ui.boxes.empty());
  }
}

TEST_F(OnlineServicesTest, TheServerIsASetting) {
  struct Case {
    const char* value;  // null: not set
    const char* server;
  } cases[] = {{nullptr, "localhost:8134"},
               {"news.example.org", "news.example.org"},
               {"  127.0.0.1:9000 ", "127.0.0.1:9000"},
               {"[::1]:8134", "[::1]:8134"},
               {"evil.example/other?", "localhost:8134"},
               {"host:notaport", "localhost:8134"},
               {"", "localhost:8134"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    settings.values.clear();
    if (c.value) settings.values["Online/Server"] = c.value;
    EXPECT_EQ(OnlineServer(settings), c.server);
    EXPECT_EQ(OnlineUrl(settings, kVersionPath), std::string("http://") + c.server + kVersionPath);
  }
}

}  // namespace
}  // namespace gv::test
