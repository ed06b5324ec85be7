// The host's port on the home router: which addresses the world reaches, what the lobby says for
// each answer of a scripted router, the lease renewed, and the mapping taken back however the
// match or the game ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "game/dialogs/NetDialogs.h"
#include "game/net/HostAddress.h"
#include "platform/LoopbackTransport.h"
#include "platform/PortMapping.h"

namespace gv {
namespace {

// A router that answers from a script and counts what it was asked. `hold` keeps the next Map
// waiting until released, as a slow router does. Shared with the test, which outlives nothing.
struct RouterLog {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<RouterAnswer> script;  // the answers, in turn; the last one is repeated
  int maps = 0, unmaps = 0, leaseAsked = 0;
  bool hold = false;
  bool open = false;  // a mapping stands on the router now
};

class FakeRouter : public Router {
 public:
  explicit FakeRouter(std::shared_ptr<RouterLog> log) : log_(std::move(log)) {}
  RouterAnswer Map(int, int leaseSeconds) override {
    std::unique_lock<std::mutex> held(log_->lock);
    log_->changed.wait(held, [this] { return !log_->hold; });
    ++log_->maps;
    log_->leaseAsked = leaseSeconds;
    RouterAnswer answer = log_->script.front();
    if (log_->script.size() > 1) log_->script.pop_front();
    if (answer.kind == RouterAnswer::Kind::Mapped) log_->open = true;
    log_->changed.notify_all();
    return answer;
  }
  void Unmap(int) override {
    std::lock_guard<std::mutex> held(log_->lock);
    ++log_->unmaps;
    log_->open = false;
    log_->changed.notify_all();
  }

 private:
  std::shared_ptr<RouterLog> log_;
};

RouterAnswer Answer(RouterAnswer::Kind kind, const std::string& external,
                    const std::string& internal = "192.168.1.20") {
  RouterAnswer a;
  a.kind = kind;
  a.externalAddress = external;
  a.internalAddress = internal;
  a.how = "UPnP";
  return a;
}

class PortMappingTest : public ::testing::Test {
 protected:
  std::shared_ptr<RouterLog> log = std::make_shared<RouterLog>();
  std::atomic<int64_t> now{1000};

  std::unique_ptr<PortMapping> Make(std::initializer_list<RouterAnswer> answers) {
    log->script.assign(answers);
    return std::make_unique<PortMapping>(std::make_unique<FakeRouter>(log), 8135,
                                         [this] { return now.load(); });
  }
  // Polls as the lobby's timer does until `done` holds (two seconds at most).
  template <typename F>
  bool PollUntil(PortMapping& m, F done) {
    for (int i = 0; i < 400; ++i) {
      m.Poll();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  bool Answered(PortMapping& m) {
    return PollUntil(m, [&] { return m.state() != PortMapping::State::Asking; });
  }
};

TEST(AddressRules, PrivateCarrierGradeAndTheRest) {
  struct Case {
    const char* address;
    AddressKind kind;
  } cases[] = {
      {"10.0.0.1", AddressKind::Private},
      {"10.255.255.255", AddressKind::Private},
      {"11.0.0.1", AddressKind::Public},
      {"9.255.255.255", AddressKind::Public},
      {"172.16.0.1", AddressKind::Private},
      {"172.31.255.255", AddressKind::Private},
      {"172.15.255.255", AddressKind::Public},
      {"172.32.0.0", AddressKind::Public},
      {"192.168.1.20", AddressKind::Private},
      {"192.169.0.1", AddressKind::Public},
      {"192.167.255.255", AddressKind::Public},
      {"100.64.0.0", AddressKind::CarrierGrade},
      {"100.127.255.255", AddressKind::CarrierGrade},
      {"100.63.255.255", AddressKind::Public},
      {"100.128.0.0", AddressKind::Public},
      {"127.0.0.1", AddressKind::Loopback},
      {"169.254.10.1", AddressKind::LinkLocal},
      {"203.0.113.7", AddressKind::Public},
      {"0.0.0.0", AddressKind::Invalid},
      {"224.0.0.251", AddressKind::Invalid},
      {"255.255.255.255", AddressKind::Invalid},
      {"", AddressKind::Invalid},
      {"1.2.3", AddressKind::Invalid},
      {"1.2.3.4.5", AddressKind::Invalid},
      {"::1", AddressKind::Invalid},
      {"router.home", AddressKind::Invalid},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyIPv4(c.address), c.kind) << c.address;
  EXPECT_TRUE(ReachableFromOutside("203.0.113.7"));
  EXPECT_FALSE(ReachableFromOutside("100.64.0.1"));
}

TEST_F(PortMappingTest, EachAnswerAndWhatTheLobbySays) {
  using K = RouterAnswer::Kind;
  using S = PortMapping::State;
  using W = PortMapping::Why;
  struct Case {
    RouterAnswer answer;
    S state;
    W why;
    const char* outside;  // the start of the lobby's line
    const char* copy;
  } cases[] = {
      {Answer(K::Mapped, "203.0.113.7"), S::Open, W::None,
       "From outside your home: 203.0.113.7:8135", "203.0.113.7:8135"},
      {Answer(K::Mapped, "100.64.3.1"), S::Closed, W::PrivateOutside,
       "Friends outside this home cannot join: your router is itself inside another network "
       "(its outside address 100.64.3.1 is your internet provider's own).",
       ""},
      {Answer(K::Mapped, "192.168.0.2"), S::Closed, W::PrivateOutside,
       "Friends outside this home cannot join: your router is itself inside another network "
       "(its outside address 192.168.0.2 is a private one).",
       ""},
      {Answer(K::Mapped, ""), S::Closed, W::Refused,
       "Friends outside this home cannot join: your router would not open port 8135.", ""},
      {Answer(K::Refused, "203.0.113.7"), S::Closed, W::Refused,
       "Friends outside this home cannot join: your router would not open port 8135.", ""},
      {Answer(K::Refused, "10.0.0.2"), S::Closed, W::PrivateOutside,
       "Friends outside this home cannot join: your router is itself inside", ""},
      {Answer(K::NoRouter, "", ""), S::Closed, W::NoRouter,
       "Friends outside this home cannot join: no router answered when asked to open port 8135. "
       "Forward UDP port 8135 to this machine (192.168.7.7) by hand in your router, and they can.",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outside);
    auto m = Make({c.answer});
    ASSERT_TRUE(Answered(*m));
    EXPECT_EQ(m->state(), c.state);
    EXPECT_EQ(m->why(), c.why);
    const net::HostAddressText text = net::DescribeHostAddress(m.get(), "192.168.7.7", 8135);
    EXPECT_EQ(text.outside.rfind(c.outside, 0), 0u) << text.outside;
    EXPECT_EQ(text.copyText, c.copy);
    // Friends at home can join whatever the router said: the router's own name for this machine
    // first, else what the interfaces say.
    EXPECT_EQ(text.inside, c.answer.internalAddress.empty() ? "In your home: 192.168.7.7:8135"
                                                            : "In your home: 192.168.1.20:8135");
  }
  // Not asking at all: the home address alone, as a home match always had it.
  EXPECT_EQ(net::DescribeHostAddress(nullptr, "192.168.7.7", 8135).inside,
            "Others connect to: 192.168.7.7:8135");
  EXPECT_EQ(net::DescribeHostAddress(nullptr, "192.168.7.7", 8135).outside, "");
}

TEST_F(PortMappingTest, TheLobbyNeverWaitsForASlowRouter) {
  log->hold = true;
  auto m = Make({Answer(RouterAnswer::Kind::Mapped, "203.0.113.7")});
  const auto before = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(m->Poll());
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
  EXPECT_EQ(m->state(), PortMapping::State::Asking);
  EXPECT_EQ(net::DescribeHostAddress(m.get(), "192.168.7.7", 8135).outside,
            "Asking your router to open port 8135...");
  {
    std::lock_guard<std::mutex> held(log->lock);
    log->hold = false;
    log->changed.notify_all();
  }
  ASSERT_TRUE(Answered(*m));
  EXPECT_EQ(m->state(), PortMapping::State::Open);
  EXPECT_EQ(log->leaseAsked, kPortLeaseSeconds);
}

TEST_F(PortMappingTest, TheLeaseIsRenewedAtHalfTimeWhileItLasts) {
  auto m = Make({Answer(RouterAnswer::Kind::Mapped, "203.0.113.7"),
                 Answer(RouterAnswer::Kind::Mapped, "203.0.113.7"),
                 Answer(RouterAnswer::Kind::NoRouter, "", "")});
  ASSERT_TRUE(Answered(*m));
  EXPECT_EQ(log->maps, 1);
  now += int64_t{kPortRenewSeconds} * 1000 - 1;
  for (int i = 0; i < 20; ++i) m->Poll();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(log->maps, 1) << "renewed too early";
  now += 1;
  ASSERT_TRUE(PollUntil(*m, [&] { return log->maps == 2; }));
  EXPECT_EQ(m->state(), PortMapping::State::Open);
  // Half a lease on from the renewal's answer, the next; when the router has gone by then, the
  // lobby says so.
  now += int64_t{kPortRenewSeconds} * 1000;
  ASSERT_TRUE(PollUntil(*m, [&] { return m->state() == PortMapping::State::Closed; }));
  EXPECT_EQ(log->maps, 3);
  EXPECT_EQ(m->why(), PortMapping::Why::NoRouter);
  // What the router opened before it went quiet is still asked back at the end.
  m.reset();
  EXPECT_EQ(log->unmaps, 1);
}

TEST_F(PortMappingTest, TakenBackWhicheverWayTheMatchOrTheGameEnds) {
  using K = RouterAnswer::Kind;
  // The match ends: the window lets its mapping go.
  {
    auto m = Make({Answer(K::Mapped, "203.0.113.7")});
    ASSERT_TRUE(Answered(*m));
    m.reset();
    EXPECT_EQ(log->unmaps, 1);
    EXPECT_FALSE(log->open);
  }
  // Removed by hand, then let go: taken back once.
  {
    auto m = Make({Answer(K::Mapped, "203.0.113.7")});
    ASSERT_TRUE(Answered(*m));
    m->Remove();
    EXPECT_FALSE(log->open);
    EXPECT_EQ(m->state(), PortMapping::State::Closed);
    EXPECT_FALSE(m->Poll());
    m.reset();
    EXPECT_EQ(log->unmaps, 2);
  }
  // The game quits, which tears nothing down: every mapping alive is taken back.
  {
    auto a = Make({Answer(K::Mapped, "203.0.113.7")});
    ASSERT_TRUE(Answered(*a));
    auto b = Make({Answer(K::Mapped, "203.0.113.7")});
    ASSERT_TRUE(Answered(*b));
    PortMapping::RemoveAll();
    EXPECT_EQ(log->unmaps, 4);
    EXPECT_FALSE(log->open);
  }
  // Left while the router is still answering: what it opens is taken back at once.
  {
    log->hold = true;
    auto m = Make({Answer(K::Mapped, "203.0.113.7")});
    std::thread release([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::lock_guard<std::mutex> held(log->lock);
      log->hold = false;
      log->changed.notify_all();
    });
    m.reset();
    release.join();
    EXPECT_EQ(log->unmaps, 5);
    EXPECT_FALSE(log->open);
  }
  // Nothing was opened: the router is not bothered again on the way out.
  {
    auto m = Make({Answer(K::NoRouter, "", "")});
    ASSERT_TRUE(Answered(*m));
    m.reset();
    EXPECT_EQ(log->unmaps, 5);
  }
}

TEST_F(PortMappingTest, TheHostsLobbyShowsTheRoutersNewsAsItComes) {
  LoopbackNetwork network;
  LoopbackTransport side{network, "host"};
  net::NetSession session{side, [] { return int64_t{0}; }};
  GameSettings s;
  s.wormCount = 2;
  s.wormNames[1] = "Hosta";
  std::string error;
  ASSERT_TRUE(session.Host(8135, s, {}, error));
  log->hold = true;
  auto m = Make({Answer(RouterAnswer::Kind::Mapped, "203.0.113.7")});
  CNetLobbyDlg lobby(session, "192.168.1.5:8135", m.get());
  lobby.OnInitDialog();
  EXPECT_EQ(lobby.outsideText, "Asking your router to open port 8135...");
  EXPECT_EQ(lobby.addressText, "In your home: 192.168.1.5:8135");
  EXPECT_EQ(lobby.copyText, "");
  EXPECT_TRUE(lobby.OnTimer());
  {
    std::lock_guard<std::mutex> held(log->lock);
    log->hold = false;
    log->changed.notify_all();
  }
  for (int i = 0; i < 400 && lobby.copyText.empty(); ++i) {
    EXPECT_TRUE(lobby.OnTimer());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(lobby.outsideText, "From outside your home: 203.0.113.7:8135");
  EXPECT_EQ(lobby.copyText, "203.0.113.7:8135");
  EXPECT_EQ(lobby.addressText, "In your home: 192.168.1.20:8135");
}

}  // namespace
}  // namespace gv
