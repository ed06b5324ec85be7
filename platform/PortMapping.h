// Asking the home router to open the host's port, so friends in other homes can join a match. The
// router is reached through the small Router interface (platform/upnp/ speaks UPnP IGD and
// NAT-PMP; the tests script a fake); PortMapping keeps one mapping for as long as a lobby or a
// match lasts: it asks on a worker thread of its own, renews the lease, and removes the mapping
// whichever way the match or the game ends. The rules for which addresses the world can reach are
// plain C++ here too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gv {

// A mapping lasts an hour unless renewed, so a game that crashed leaves nothing open for long.
constexpr int kPortLeaseSeconds = 3600;
// The lease is asked for again when half of it has gone.
constexpr int kPortRenewSeconds = kPortLeaseSeconds / 2;
// How long the end of a match waits for the router to take the mapping back; a router that does
// not answer by then lets the lease run out instead.
constexpr int kPortRemoveWaitMs = 4000;

// What an IPv4 address is, as far as reaching it from the internet goes.
enum class AddressKind {
  Public,        // reachable from anywhere
  Private,       // 10/8, 172.16/12, 192.168/16: inside some home or office
  CarrierGrade,  // 100.64/10: inside the internet provider's own NAT
  Loopback,      // 127/8: this machine only
  LinkLocal,     // 169.254/16: this cable only
  Invalid        // not a dotted address, 0/8, multicast or reserved
};
AddressKind ClassifyIPv4(const std::string& dotted);
inline bool ReachableFromOutside(const std::string& dotted) {
  return ClassifyIPv4(dotted) == AddressKind::Public;
}

// What the router said to one request.
struct RouterAnswer {
  enum class Kind { Mapped, NoRouter, Refused };
  Kind kind = Kind::NoRouter;
  std::string externalAddress;  // the router's outside address when it told it (also on Refused)
  std::string internalAddress;  // this machine's address on the router's side ("" unknown)
  int externalPort = 0;         // Mapped: the outside port, when the router chose another
  std::string how;              // "UPnP" or "NAT-PMP"
};

// One home router, however it is reached. Called on PortMapping's worker thread only, never on the
// main loop: each call may wait for its short time-outs (a few seconds in all).
class Router {
 public:
  virtual ~Router() = default;
  // Asks for UDP `port` on the router's outside to reach `port` on this machine for
  // `leaseSeconds`; asking again for a port already mapped renews its lease.
  virtual RouterAnswer Map(int port, int leaseSeconds) = 0;
  // Takes the mapping of UDP `port` back (a router that does not answer is left to the lease).
  virtual void Unmap(int port) = 0;
};

// One port kept open on the router while a lobby or match lasts. Made, polled and removed on the
// main loop; the router is asked on a worker thread that touches nothing but the router and the
// answer it hands back, so the lobby never waits for the router.
class PortMapping {
 public:
  enum class State {
    Asking,  // the first answer has not come yet
    Open,    // mapped, and the outside address is one the internet reaches
    Closed   // nobody outside can join: see why()
  };
  enum class Why { None, NoRouter, Refused, PrivateOutside, Removed };

  // Starts asking at once. `nowMs` is a monotonic clock in milliseconds (the renewal's pace).
  PortMapping(std::unique_ptr<Router> router, int port, std::function<int64_t()> nowMs);
  // Removes the mapping (Remove()).
  ~PortMapping();
  PortMapping(const PortMapping&) = delete;
  PortMapping& operator=(const PortMapping&) = delete;

  // Main loop, from the lobby's timer and the match's pump: takes the router's answer and asks
  // again for the lease when half of it has gone. True when state() or the addresses changed.
  bool Poll();
  // Takes the mapping back and ends the worker, waiting at most kPortRemoveWaitMs. An answer still
  // on its way is taken back as soon as it comes. Safe to call again.
  void Remove();
  // Remove() for every mapping alive: the game's exit, which tears no object down.
  static void RemoveAll();

  State state() const { return state_; }
  Why why() const { return why_; }
  int port() const { return port_; }
  // The router's outside address ("" until it told it) and the way it was reached.
  const std::string& externalAddress() const { return external_; }
  // The port to type from outside: the router's choice, mostly the one asked for.
  int externalPort() const { return externalPort_; }
  const std::string& internalAddress() const { return internal_; }
  const std::string& how() const { return how_; }

 private:
  struct Shared;
  void Take(const RouterAnswer& answer);
  std::shared_ptr<Shared> shared_;
  int port_;
  std::function<int64_t()> nowMs_;
  State state_ = State::Asking;
  Why why_ = Why::None;
  std::string external_, internal_, how_;
  int externalPort_;
  int64_t renewAtMs_ = 0;
  bool renewing_ = false;
};

}  // namespace gv
