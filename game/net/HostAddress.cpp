// The texts of the host's addresses, from the port mapping's state.
#include "game/net/HostAddress.h"

namespace gv::net {

HostAddressText DescribeHostAddress(const PortMapping* mapping, const std::string& home, int port) {
  HostAddressText text;
  const std::string portText = std::to_string(port);
  if (!mapping) {
    text.inside = "Others connect to: " + home + ":" + portText;
    return text;
  }
  const std::string here = mapping->internalAddress().empty() ? home : mapping->internalAddress();
  text.inside = "In your home: " + here + ":" + portText;
  switch (mapping->state()) {
    case PortMapping::State::Asking:
      text.outside = "Asking your router to open port " + portText + "...";
      return text;
    case PortMapping::State::Open:
      text.copyText = mapping->externalAddress() + ":" + std::to_string(mapping->externalPort());
      text.outside = "From outside your home: " + text.copyText;
      return text;
    case PortMapping::State::Closed:
      break;
  }
  std::string why, help = "Forward UDP port " + portText + " to this machine (" + here +
                          ") by hand in your router, and they can.";
  switch (mapping->why()) {
    case PortMapping::Why::NoRouter:
      why = "no router answered when asked to open port " + portText + ".";
      break;
    case PortMapping::Why::PrivateOutside:
      why = "your router is itself inside another network (its outside address " +
            mapping->externalAddress() +
            (ClassifyIPv4(mapping->externalAddress()) == AddressKind::CarrierGrade
                 ? " is your internet provider's own)."
                 : " is a private one).");
      help = "Forward UDP port " + portText + " to this machine (" + here +
             ") by hand in every router on the way to the internet (your provider's too), and "
             "they can.";
      break;
    default:
      why = "your router would not open port " + portText + ".";
      break;
  }
  text.outside = "Friends outside this home cannot join: " + why + " " + help;
  return text;
}

}  // namespace gv::net
