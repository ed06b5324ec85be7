// A network match in the main window: the lobby after the menu, then the steps in lockstep. A
// timer of the window takes the network's news every few milliseconds, also inside the modal
// moments of a step (countdown, match board, sounds heard to their end), which simply hold the
// lockstep; the steps themselves run only outside them, at the pace of the step clock. Inside such
// a moment the timer runs again within its own call, and then takes only the news.
#include <glib-unix.h>
#include <glibmm/main.h>

#include <csignal>

#include "game/dialogs/gtk/NetDialogViews.h"
#include "game/net/LevelTexts.h"
#include "game/net/NetMatch.h"
#include "game/net/NetSettings.h"
#include "game/shell/GameWindow.h"
#include "game/shell/NetPlay.h"
#include "platform/KeyCodes.h"
#include "platform/LocalAddresses.h"
#include "platform/gtk/KeyFileSettings.h"
#include "platform/upnp/HomeRouter.h"

namespace gv {

namespace {

constexpr int kPumpMs = 5;
// After a stall the game goes on at its pace rather than racing to catch up the lost time.
constexpr int64_t kMostBehindMs = 200;
constexpr const char* kCaption = "Network Game";
constexpr const char* kDesyncLog = "netplay-desync.log";

}  // namespace

void CGameDlg::RunNetGame(const NetRequest& first) {
  auto backToMenu = [this](const std::string& message) {
    EndNetGame();
    if (!message.empty()) ui_.MessageBox(message, kCaption, MsgIcon::Exclamation, MsgButtons::Ok);
    Glib::signal_idle().connect_once([this] { MainMenu(); });
  };
  auto* random = dynamic_cast<CRandom*>(&random_);
  if (!random) return backToMenu("Network games need the game's own generator.");
  gtk::KeyFileSettings settings(gtk::KeyFileSettings::DefaultPath());
  const int port = net::NetPort(settings);
  NetRequest request = first;
  for (;;) {
    net_ = std::make_unique<NetPlay>(game_, *random);
    net::NetSession& session = net_->session;
    session.SetLogPath(kDesyncLog);
    std::string error, address;
    if (request.role == 1) {
      std::map<std::string, std::string> texts;
      GameSettings s = game_.settings;
      for (int k = 1; k <= s.wormCount; ++k)
        if (!net::IsPlayerName(s.wormNames[k])) s.wormNames[k] = "Worm " + std::to_string(k);
      if (!net::CollectLevelTexts(s, "", texts, error) || !session.Host(port, s, texts, error))
        return backToMenu(error);
      address = LocalAddresses().front() + ":" + std::to_string(port);
      // Friends in other homes need the router to let them in; it is asked while the lobby opens.
      if (net::AskRouter(settings)) {
        net_->mapping = std::make_unique<PortMapping>(MakeHomeRouter(), port, WallMs);
        // Told to end while the port stands open (a logout, Ctrl+C in its terminal), the game
        // ends through its own exit, which takes the mapping back.
        for (int sig : {SIGTERM, SIGHUP, SIGINT})
          net_->signalWatches.push_back(g_unix_signal_add(
              sig,
              [](gpointer self) -> gboolean {
                static_cast<CGameDlg*>(self)->system_.Exit(1);
                return G_SOURCE_REMOVE;
              },
              this));
      }
    } else {
      address = request.host + ":" + std::to_string(request.port);
      if (session.Join(address, port, request.name, error)) {
        // The lobby keeps the connections alive itself; from the start the window's timer does.
        if (gtk::RunNetLobbyDlg(session, address, error)) break;
        // Cancelled, or the match went after the client had joined it: the main menu.
        if (error.empty() || session.LocalSlot() != 0) return backToMenu(error);
      }
      // No connection (nobody there, an unknown host, a refusal): Client Setup again, with why.
      EndNetGame();
      std::string server = request.host;
      if (request.port != port) server += ":" + std::to_string(request.port);
      if (!gtk::RunClientSetupDlg(ui_, port, &settings, error, request.name, server, request.port))
        return backToMenu("");
      request.host = server;
      continue;
    }
    std::string endMessage;
    if (!gtk::RunNetLobbyDlg(session, address, endMessage, net_->mapping.get()))
      return backToMenu(endMessage);
    break;
  }
  net::NetSession& session = net_->session;

  net_->playing = true;
  input_.JoinNet(net_->session, net_->match, [this](int key) { NetCommand(key); });
  routedTimers_.RouteTo(&net_->lockstep);
  game_.settings.arenaSize = session.Start().settings.arenaSize;
  SizeForArena();
  // A step can open a modal moment itself (a death ends the round: the next round's countdown),
  // and the pump must go on inside it, or the peers hear nothing until the connection times out.
  // GLib dispatches a source again inside its own callback only when it may recurse.
  auto pump = Glib::TimeoutSource::create(kPumpMs);
  pump->set_can_recurse(true);
  net_->pump = pump->connect(sigc::mem_fun(*this, &CGameDlg::OnNetTick));
  pump->attach(Glib::MainContext::get_default());
  if (recorder_) recorder_->kind = "network";
  net_->match.Begin();  // the first countdown
  if (net_) net_->wallBase = WallMs() - net_->match.ClockMs();
  // As after a local game's start: the table the title shows. Before the start it would judge the
  // worms of the game played before, and a box it opened would let the pump run steps.
  if (net_) LoadHighscores();
}

bool CGameDlg::OnNetTick() {
  if (!net_) return false;
  NetPlay& net = *net_;
  net.session.Pump();
  if (net.mapping) net.mapping->Poll();  // the lease renewed while the match lasts
  for (const std::string& notice : net.session.TakeNotices()) {
    net.notice = notice;
    net.noticeUntil = WallMs() + 6000;
    SetTitle(game_.TitleText());
  }
  if (net.match.InFrame()) return true;  // a modal moment: only the network's news
  if (net.session.phase() == net::NetSession::Phase::Ended) {
    const std::string message = net.session.EndMessage();
    EndNetGame();
    ui_.MessageBox(message, kCaption, MsgIcon::Exclamation, MsgButtons::Ok);
    MainMenu();
    return false;
  }
  const int64_t now = WallMs();
  if (now - net.wallBase - net.match.NextDueMs() > kMostBehindMs)
    net.wallBase = now - net.match.NextDueMs() - kMostBehindMs;
  // The pads are read right before the steps, the moment their turns are taken.
  if (net.match.NextDueMs() <= now - net.wallBase) pads_.Poll();
  if (!net_) return false;
  bool ran = false;
  for (int n = 0; n < 20 && net_ && net.match.NextDueMs() <= now - net.wallBase; ++n) {
    const int64_t due = net.match.NextDueMs();
    if (!net.match.RunFrame()) break;
    // After a wait the step clock goes on from now: a machine ahead of the others falls in behind
    // them rather than waiting again at every step.
    if (!ran && net_ && net.stallSince >= 0) net.wallBase = now - due;
    ran = true;
  }
  if (!net_) return false;
  if (ran) {
    net.stallSince = -1;
    if (net.waitingShown) HideWaiting();
  } else if (net.match.NextDueMs() <= now - net.wallBase) {
    if (net.stallSince < 0) net.stallSince = now;
    if (!net.waitingShown && now - net.stallSince >= net::kWaitingShownAfterMs) {
      const std::string name = net.session.WaitingFor();
      if (!name.empty()) ShowWaiting(name);
    }
  }
  return true;
}

void CGameDlg::ShowWaiting(const std::string& name) {
  net_->waitingShown = true;
  const std::string text = " Waiting for " + name + "... ";
  const int x = std::max(0, screen_.Width() / 2 - static_cast<int>(text.size()) * 4);
  screen_.DrawText(x, screen_.Height() / 2 - 8, text, Rgb{255, 255, 0}, true, Rgb{0, 0, 0});
}

// The cells under the text as the arena holds them, and the worms and the food over them.
void CGameDlg::HideWaiting() {
  net_->waitingShown = false;
  const int row = (screen_.Height() / 2 - 8) / kCell;
  for (int r = row; r <= row + 2; ++r)
    for (int c = 0; c * kCell < screen_.Width(); ++c) wired_.drawing.PaintCell(c, r);
  for (int w = 1; w <= game_.settings.wormCount; ++w)
    if (game_.worms[w].lives > 0) wired_.drawing.DrawWorm(w);
  if (game_.settings.mode != kModeVrakka) wired_.drawing.DrawFood();
  wired_.drawing.DrawGate();
}

void CGameDlg::NetCommand(int key) {
  if (key == vk::kF3) {
    MainMenu();  // leaves the match first
  } else if (key == vk::kF4) {
    EndNetGame();
    BossKey();
  }
}

void CGameDlg::EndNetGame() {
  if (!net_) return;
  std::unique_ptr<NetPlay> net = std::move(net_);
  input_.LeaveNet();
  net->pump.disconnect();
  for (guint watch : net->signalWatches) g_source_remove(watch);
  if (net->session.phase() != net::NetSession::Phase::Ended) net->session.Leave();
  net->transport.Flush();
  routedTimers_.RouteTo(nullptr);
  game_.levelSource = std::make_shared<LevelFolder>();
  if (recorder_) {
    recorder_->Finish();
    recorder_->kind.clear();
  }
}

int CGameDlg::LocalWorm() const { return net_ && net_->playing ? net_->session.LocalSlot() : 1; }

int CGameDlg::NetInputDelay() const {
  return net_ && net_->playing ? net_->session.InputDelay() : 0;
}

std::string CGameDlg::NetTitle() const {
  if (!net_ || !net_->playing) return {};
  std::string text;
  for (const auto& [name, rtt] : net_->session.RoundTrips())
    text += "   " + name + " " + std::to_string(rtt) + " ms";
  if (!net_->notice.empty() && WallMs() < net_->noticeUntil) text += "   " + net_->notice;
  return text;
}

}  // namespace gv
