// The home router as most homes have it: asked through UPnP IGD first (miniupnpc), then NAT-PMP
// (libnatpmp; routers that speak its successor PCP mostly answer it too), each with short
// time-outs. For PortMapping's worker thread: every call blocks until the router answers or the
// time-outs pass.
#pragma once

#include <memory>

#include "platform/PortMapping.h"

namespace gv {

std::unique_ptr<Router> MakeHomeRouter();

}  // namespace gv
