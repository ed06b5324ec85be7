// One machine of a network match without a window: the game wired to a platform that shows and
// plays nothing, its lockstep clock and its session over the transport it is given. The headless
// tests of network play and the tool that plays a match across network namespaces run these.
#pragma once

#include "game/net/NetMatch.h"
#include "game/shell/WiredGame.h"
#include "game/sim/NullHooks.h"
#include "platform/NullPlatform.h"

namespace gv::net {

struct HeadlessNetMachine {
  HeadlessNetMachine(NetTransport& transport, NetSession::Clock clock)
      : session(transport, std::move(clock)),
        wired(Platform{screen, sound, ui, timers, system, random}, hooks),
        match(wired.game, random, timers, session) {}
  HeadlessNetMachine(const HeadlessNetMachine&) = delete;
  HeadlessNetMachine& operator=(const HeadlessNetMachine&) = delete;
  Game& game() { return wired.game; }

  NullScreen screen;
  NullSound sound;
  NullUi ui;
  LockstepTimers timers;
  NullSystem system;
  CRandom random;
  NullHooks hooks;
  NetSession session;
  WiredGame wired;
  NetMatch match;
};

}  // namespace gv::net
