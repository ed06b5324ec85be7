// The address rules, and the mapping's worker: one thread per mapping that runs the router's
// requests in the order they were made and hands the answers back under a lock.
#include "platform/PortMapping.h"

#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace gv {

AddressKind ClassifyIPv4(const std::string& dotted) {
  in_addr in{};
  if (dotted.empty() || inet_pton(AF_INET, dotted.c_str(), &in) != 1) return AddressKind::Invalid;
  const uint32_t a = ntohl(in.s_addr);
  auto within = [a](uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
  if (within(0x0A000000, 8) || within(0xAC100000, 12) || within(0xC0A80000, 16))
    return AddressKind::Private;
  if (within(0x64400000, 10)) return AddressKind::CarrierGrade;
  if (within(0x7F000000, 8)) return AddressKind::Loopback;
  if (within(0xA9FE0000, 16)) return AddressKind::LinkLocal;
  // "This network", multicast and the reserved block above it reach nobody.
  if (within(0x00000000, 8) || within(0xE0000000, 4) || within(0xF0000000, 4))
    return AddressKind::Invalid;
  return AddressKind::Public;
}

namespace {

enum class Job { Map, Unmap, Quit };

std::mutex& LiveLock() {
  static std::mutex lock;
  return lock;
}
std::set<PortMapping*>& Live() {
  static std::set<PortMapping*> live;
  return live;
}

}  // namespace

// What the worker and the main loop share. The worker keeps it alive itself, so a worker left to
// finish on its own (a router that stopped answering) never reaches into a mapping that is gone.
struct PortMapping::Shared {
  std::unique_ptr<Router> router;
  int port = 0;
  std::mutex lock;
  std::condition_variable wake, finished;
  std::deque<Job> jobs;
  std::vector<RouterAnswer> answers;
  bool done = false;     // the worker has ended
  bool removed = false;  // Remove() has run
  std::thread worker;

  static void Run(std::shared_ptr<Shared> self) {
    bool mapped = false;  // something may be open on the router: taking it back is worth asking
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> held(self->lock);
        self->wake.wait(held, [&] { return !self->jobs.empty(); });
        job = self->jobs.front();
        self->jobs.pop_front();
      }
      if (job == Job::Quit) break;
      if (job == Job::Map) {
        RouterAnswer answer = self->router->Map(self->port, kPortLeaseSeconds);
        mapped = mapped || answer.kind == RouterAnswer::Kind::Mapped;
        std::lock_guard<std::mutex> held(self->lock);
        self->answers.push_back(std::move(answer));
      } else if (mapped) {
        self->router->Unmap(self->port);
        mapped = false;
      }
    }
    std::lock_guard<std::mutex> held(self->lock);
    self->done = true;
    self->finished.notify_all();
  }

  void Push(Job job) {
    std::lock_guard<std::mutex> held(lock);
    jobs.push_back(job);
    wake.notify_one();
  }
};

PortMapping::PortMapping(std::unique_ptr<Router> router, int port, std::function<int64_t()> nowMs)
    : shared_(std::make_shared<Shared>()),
      port_(port),
      nowMs_(std::move(nowMs)),
      externalPort_(port) {
  shared_->router = std::move(router);
  shared_->port = port;
  shared_->jobs.push_back(Job::Map);
  shared_->worker = std::thread(&Shared::Run, shared_);
  std::lock_guard<std::mutex> held(LiveLock());
  Live().insert(this);
}

PortMapping::~PortMapping() {
  Remove();
  std::lock_guard<std::mutex> held(LiveLock());
  Live().erase(this);
}

void PortMapping::Take(const RouterAnswer& answer) {
  if (!answer.externalAddress.empty()) external_ = answer.externalAddress;
  if (!answer.internalAddress.empty()) internal_ = answer.internalAddress;
  if (!answer.how.empty()) how_ = answer.how;
  if (answer.kind == RouterAnswer::Kind::Mapped)
    externalPort_ = answer.externalPort > 0 ? answer.externalPort : port_;
  const AddressKind outside = ClassifyIPv4(answer.externalAddress);
  // An outside address of its own network means another NAT stands between the router and the
  // internet (the provider's): the router may map, but nobody out there reaches it.
  const bool behindAnother = outside != AddressKind::Public && outside != AddressKind::Invalid;
  switch (answer.kind) {
    case RouterAnswer::Kind::Mapped:
      if (outside == AddressKind::Public) {
        state_ = State::Open;
        why_ = Why::None;
        return;
      }
      // A router that maps without saying where it is gives nothing to type.
      why_ = behindAnother ? Why::PrivateOutside : Why::Refused;
      break;
    case RouterAnswer::Kind::Refused:
      why_ = behindAnother ? Why::PrivateOutside : Why::Refused;
      break;
    case RouterAnswer::Kind::NoRouter:
      why_ = Why::NoRouter;
      break;
  }
  state_ = State::Closed;
}

bool PortMapping::Poll() {
  if (shared_->removed) return false;
  std::vector<RouterAnswer> answers;
  {
    std::lock_guard<std::mutex> held(shared_->lock);
    answers.swap(shared_->answers);
  }
  const State oldState = state_;
  const Why oldWhy = why_;
  const std::string oldExternal = external_, oldInternal = internal_;
  const int oldPort = externalPort_;
  const int64_t now = nowMs_();
  for (const RouterAnswer& answer : answers) {
    Take(answer);
    renewing_ = false;
    renewAtMs_ = now + int64_t{kPortRenewSeconds} * 1000;
  }
  if (state_ == State::Open && !renewing_ && now >= renewAtMs_) {
    renewing_ = true;
    shared_->Push(Job::Map);
  }
  return state_ != oldState || why_ != oldWhy || external_ != oldExternal ||
         internal_ != oldInternal || externalPort_ != oldPort;
}

void PortMapping::Remove() {
  if (shared_->removed) return;
  shared_->removed = true;
  state_ = State::Closed;
  why_ = Why::Removed;
  shared_->Push(Job::Unmap);
  shared_->Push(Job::Quit);
  std::unique_lock<std::mutex> held(shared_->lock);
  const bool done = shared_->finished.wait_for(held, std::chrono::milliseconds(kPortRemoveWaitMs),
                                               [this] { return shared_->done; });
  held.unlock();
  if (done)
    shared_->worker.join();
  else
    shared_->worker.detach();  // it holds its own share and ends when the router lets it
}

void PortMapping::RemoveAll() {
  std::vector<PortMapping*> live;
  {
    std::lock_guard<std::mutex> held(LiveLock());
    live.assign(Live().begin(), Live().end());
  }
  for (PortMapping* mapping : live) mapping->Remove();
}

}  // namespace gv
