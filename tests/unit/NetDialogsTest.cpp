// The network game's dialogs without a display: the client's fields and the lobby as host and
// client see it over the in-memory transport.
#include <gtest/gtest.h>

#include "OnlineFakes.h"
#include "game/dialogs/NetDialogs.h"
#include "game/net/NetSettings.h"
#include "platform/LoopbackTransport.h"
#include "support/FakePlatform.h"

namespace gv {
namespace {

TEST(ClientSetup, ConnectNeedsANameAndAServer) {
  test::FakeUi ui;
  struct Case {
    const char *name, *server;
    bool ok;
    const char* host;
    int port;
  } cases[] = {{"Ann", "10.1.2.3", true, "10.1.2.3", 8135},
               {"Ann", "box:9001", true, "box", 9001},
               {"", "box", false, "", 0},
               {"Ann", "", false, "", 0},
               {"Ann", "box:0", false, "", 0}};
  for (const Case& c : cases) {
    CClientSetupDlg dlg(ui, 8135);
    ui.boxes.clear();
    EXPECT_EQ(dlg.OnConnect(c.name, c.server), c.ok) << c.name << " " << c.server;
    EXPECT_EQ(ui.boxes.size(), c.ok ? 0u : 1u);
    if (c.ok) {
      EXPECT_EQ(dlg.host, c.host);
      EXPECT_EQ(dlg.port, c.port);
    }
  }
}

// The last name and server that connected come back the next time; what could not have
// connected (a hand-edited settings file) does not.
TEST(ClientSetup, RemembersTheLastNameAndServerThatConnected) {
  test::FakeUi ui;
  test::MemorySettings memory;
  {
    CClientSetupDlg dlg(ui, 8135, &memory);
    dlg.playerName = "Default";
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.playerName, "Default");  // nothing kept yet
    EXPECT_EQ(dlg.server, "");
    EXPECT_FALSE(dlg.OnConnect("Ann", ""));  // refused: nothing kept
    EXPECT_TRUE(memory.writes.empty());
    ASSERT_TRUE(dlg.OnConnect("Ann", "box:9001"));
    EXPECT_TRUE(dlg.connected);
  }
  CClientSetupDlg again(ui, 8135, &memory);
  again.playerName = "Default";
  again.OnInitDialog();
  EXPECT_EQ(again.playerName, "Ann");
  EXPECT_EQ(again.server, "box:9001");
  again.OnCancel();
  EXPECT_FALSE(again.connected);

  memory.values["Network/Name"] = std::string(30, 'x');
  memory.values["Network/Server"] = "box/../etc";
  CClientSetupDlg broken(ui, 8135, &memory);
  broken.playerName = "Default";
  broken.OnInitDialog();
  EXPECT_EQ(broken.playerName, "Default");
  EXPECT_EQ(broken.server, "");
}

TEST(NetSettings, PortFromTheSettingsFileOr8135) {
  for (auto [value, port] : {std::pair<const char*, int>{nullptr, 8135},
                             {"9000", 9000},
                             {"0", 8135},
                             {"70000", 8135},
                             {"junk", 8135}}) {
    test::MemorySettings settings;
    if (value) settings.values["Network/Port"] = value;
    EXPECT_EQ(net::NetPort(settings), port) << (value ? value : "none");
  }
}

TEST(NetGameSetup, RoleByButton) {
  CNetGameSetupDlg dlg;
  dlg.OnServer();
  EXPECT_EQ(dlg.role, 1);
  dlg.OnClient();
  EXPECT_EQ(dlg.role, 2);
  dlg.OnCancel();
  EXPECT_EQ(dlg.role, 0);
}

// A host and a client on one in-memory network, with a clock of their own that stands still.
class NetLobbyDialog : public ::testing::Test {
 protected:
  int64_t now = 0;
  LoopbackNetwork net;
  LoopbackTransport hostSide{net, "host"}, clientSide{net, "client"};
  net::NetSession hostSession{hostSide, [this] { return now; }};
  net::NetSession clientSession{clientSide, [this] { return now; }};
  std::string error;
};

TEST_F(NetLobbyDialog, HostAndClientSeeWhoJoinedAndStartWhenAllAreThere) {
  GameSettings s;
  s.arenaSize = "large";
  s.wormCount = 3;
  s.rounds = 1;
  s.levelCount = 1;
  s.levels.Resize(2);
  s.levels[1] = "dm1";
  s.wormNames = {"", "Hosta", "Orange Worm", "Blue Worm", ""};
  ASSERT_TRUE(hostSession.Host(8135, s, {{"dm1", "large\n0\n"}}, error));
  CNetLobbyDlg hostLobby(hostSession, "192.168.1.5:8135");
  hostLobby.OnInitDialog();
  EXPECT_EQ(hostLobby.addressText, "Others connect to: 192.168.1.5:8135");
  EXPECT_EQ(hostLobby.rows[1].who, "Hosta (host)");
  EXPECT_EQ(hostLobby.rows[2].who, "waiting for a player...");
  EXPECT_TRUE(hostLobby.rows[3].canMakeComputer);
  EXPECT_FALSE(hostLobby.rows[4].plays);
  EXPECT_FALSE(hostLobby.startEnabled);

  ASSERT_TRUE(clientSession.Join("host", 8135, "Orla", error));
  CNetLobbyDlg clientLobby(clientSession, "host:8135");
  clientLobby.OnInitDialog();
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(hostLobby.OnTimer());
    EXPECT_TRUE(clientLobby.OnTimer());
  }
  EXPECT_EQ(hostLobby.rows[2].who, "Orla");
  EXPECT_EQ(hostLobby.status, "Orla has joined with the orange worm.");
  EXPECT_EQ(clientLobby.rows[2].who, "Orla (you)");
  EXPECT_EQ(clientLobby.rows[1].who, "Hosta (host)");
  EXPECT_FALSE(clientLobby.rows[3].canMakeComputer);  // only the host hands worms out
  EXPECT_FALSE(hostLobby.startEnabled);               // the blue worm has nobody
  hostLobby.OnMakeComputer(3);
  EXPECT_EQ(hostLobby.rows[3].who, "Blue Worm (computer)");
  EXPECT_TRUE(hostLobby.startEnabled);
  ASSERT_TRUE(hostLobby.OnStart(42));
  EXPECT_TRUE(hostLobby.started);
  // The client's lobby closes by itself when the host starts.
  EXPECT_FALSE(clientLobby.OnTimer());
  EXPECT_TRUE(clientLobby.started) << clientLobby.endMessage;
  EXPECT_EQ(clientSession.Start().seed, 42u);
}

TEST_F(NetLobbyDialog, ClientHearsWhyTheLobbyEnded) {
  GameSettings s;
  s.arenaSize = "normal";
  s.wormCount = 2;
  s.wormNames[1] = "Hosta";
  ASSERT_TRUE(hostSession.Host(8135, s, {}, error));
  ASSERT_TRUE(clientSession.Join("host", 8135, "Orla", error));
  CNetLobbyDlg hostLobby(hostSession, "x"), clientLobby(clientSession, "host");
  hostLobby.OnInitDialog();
  clientLobby.OnInitDialog();
  hostLobby.OnTimer();
  clientLobby.OnTimer();
  hostLobby.OnCancel();
  EXPECT_FALSE(clientLobby.OnTimer());
  EXPECT_FALSE(clientLobby.started);
  EXPECT_EQ(clientLobby.endMessage, "The host has left the game");
}

}  // namespace
}  // namespace gv
