// UPnP IGD through miniupnpc, NAT-PMP through libnatpmp. The way that mapped is the way the mapping
// is renewed and taken back.
#include "platform/upnp/HomeRouter.h"

#include <arpa/inet.h>
#include <miniupnpc/miniupnpc.h>
#include <miniupnpc/upnpcommands.h>
#include <natpmp.h>
#include <sys/select.h>

#include <chrono>
#include <string>

namespace gv {

namespace {

// Every home router answers its own home in milliseconds: these are for routers that do not.
// (miniupnpc waits this long for each kind of device it searches when none answers.)
constexpr int kDiscoverMs = 1000;
constexpr int kNatPmpMs = 2000;
constexpr const char* kDescription = "Gorlids Vrakka";

class HomeRouter : public Router {
 public:
  RouterAnswer Map(int port, int leaseSeconds) override {
    RouterAnswer answer = MapUpnp(port, leaseSeconds);
    if (answer.kind == RouterAnswer::Kind::Mapped) {
      way_ = Way::Upnp;
      return answer;
    }
    RouterAnswer pmp = MapNatPmp(port, leaseSeconds);
    if (pmp.kind == RouterAnswer::Kind::Mapped) {
      way_ = Way::NatPmp;
      return pmp;
    }
    // The more telling of the two refusals: an outside address inside another network says why
    // (a router may tell it one way and not the other), and a router that answered beats one
    // that did not.
    auto behindAnother = [](const RouterAnswer& a) {
      const AddressKind kind = ClassifyIPv4(a.externalAddress);
      return kind != AddressKind::Public && kind != AddressKind::Invalid;
    };
    if (behindAnother(pmp) && !behindAnother(answer)) {
      if (pmp.internalAddress.empty()) pmp.internalAddress = answer.internalAddress;
      return pmp;
    }
    if (answer.kind == RouterAnswer::Kind::Refused) return answer;
    return pmp;
  }

  void Unmap(int port) override {
    const std::string text = std::to_string(port);
    if (way_ == Way::Upnp)
      UPNP_DeletePortMapping(controlUrl_.c_str(), serviceType_.c_str(), text.c_str(), "UDP",
                             nullptr);
    else if (way_ == Way::NatPmp)
      NatPmpRequest(port, 0, nullptr);  // the mapping is named by this machine's port
    way_ = Way::None;
  }

 private:
  enum class Way { None, Upnp, NatPmp };

  RouterAnswer MapUpnp(int port, int leaseSeconds) {
    RouterAnswer answer;
    answer.how = "UPnP";
    int error = 0;
    UPNPDev* devices = upnpDiscover(kDiscoverMs, nullptr, nullptr, 0, 0, 2, &error);
    if (!devices) return answer;
    UPNPUrls urls{};
    IGDdatas data{};
    char lan[64] = {};
    const int found = UPNP_GetValidIGD(devices, &urls, &data, lan, sizeof lan);
    freeUPNPDevlist(devices);
    if (found != 1 && found != 2) {
      if (found != 0) FreeUPNPUrls(&urls);
      return answer;
    }
    answer.kind = RouterAnswer::Kind::Refused;
    answer.internalAddress = lan;
    char external[40] = {};
    if (UPNP_GetExternalIPAddress(urls.controlURL, data.first.servicetype, external) ==
        UPNPCOMMAND_SUCCESS)
      answer.externalAddress = external;
    const std::string text = std::to_string(port), lease = std::to_string(leaseSeconds);
    if (found == 1 && UPNP_AddPortMapping(urls.controlURL, data.first.servicetype, text.c_str(),
                                          text.c_str(), lan, kDescription, "UDP", nullptr,
                                          lease.c_str()) == UPNPCOMMAND_SUCCESS) {
      answer.kind = RouterAnswer::Kind::Mapped;
      controlUrl_ = urls.controlURL;
      serviceType_ = data.first.servicetype;
    }
    FreeUPNPUrls(&urls);
    return answer;
  }

  RouterAnswer MapNatPmp(int port, int leaseSeconds) {
    RouterAnswer answer;
    answer.how = "NAT-PMP";
    std::string external;
    // The outside address first: a router that will not tell it has not answered at all.
    if (!NatPmpRequest(0, 0, &external)) return answer;
    answer.kind = RouterAnswer::Kind::Refused;
    answer.externalAddress = external;
    if (NatPmpRequest(port, leaseSeconds, nullptr, &answer.externalPort))
      answer.kind = RouterAnswer::Kind::Mapped;
    return answer;
  }

  // One NAT-PMP exchange with the default gateway: the public address (port 0) or a mapping of
  // UDP `port` for `lifetime` seconds (0 takes it back). True when the router said yes in time.
  // `mapped` gets the outside port the router chose (most give the one asked for).
  static bool NatPmpRequest(int port, int lifetime, std::string* external, int* mapped = nullptr) {
    natpmp_t pmp;
    if (initnatpmp(&pmp, 0, 0) < 0) return false;
    const int sent = port == 0 ? sendpublicaddressrequest(&pmp)
                               : sendnewportmappingrequest(
                                     &pmp, NATPMP_PROTOCOL_UDP, static_cast<uint16_t>(port),
                                     static_cast<uint16_t>(port), static_cast<uint32_t>(lifetime));
    bool ok = false;
    if (sent >= 0) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kNatPmpMs);
      natpmpresp_t response{};
      for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        timeval wait{};
        getnatpmprequesttimeout(&pmp, &wait);
        const int64_t waitUs = int64_t{wait.tv_sec} * 1000000 + wait.tv_usec;
        if (waitUs > left.count() || waitUs < 0) {
          wait.tv_sec = static_cast<time_t>(left.count() / 1000000);
          wait.tv_usec = static_cast<suseconds_t>(left.count() % 1000000);
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(pmp.s, &fds);
        select(FD_SETSIZE, &fds, nullptr, nullptr, &wait);
        const int r = readnatpmpresponseorretry(&pmp, &response);
        if (r == NATPMP_TRYAGAIN) continue;
        if (r >= 0 && port == 0 && response.type == NATPMP_RESPTYPE_PUBLICADDRESS) {
          char text[INET_ADDRSTRLEN] = {};
          if (inet_ntop(AF_INET, &response.pnu.publicaddress.addr, text, sizeof text))
            *external = text;
          ok = true;
        } else if (r >= 0 && port != 0) {
          ok = response.type == NATPMP_RESPTYPE_UDPPORTMAPPING;
          if (mapped) *mapped = response.pnu.newportmapping.mappedpublicport;
        }
        break;
      }
    }
    closenatpmp(&pmp);
    return ok;
  }

  Way way_ = Way::None;
  std::string controlUrl_, serviceType_;
};

}  // namespace

std::unique_ptr<Router> MakeHomeRouter() { return std::make_unique<HomeRouter>(); }

}  // namespace gv
