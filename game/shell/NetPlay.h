// What the main window keeps of a network match: the transport, the session, the step clock and
// the match, and how far the wall's time and the step clock lie apart.
#pragma once

#include <glib.h>
#include <sigc++/connection.h>

#include <string>
#include <vector>

#include "game/net/NetMatch.h"
#include "platform/PortMapping.h"
#include "platform/enet/EnetTransport.h"

namespace gv {

inline int64_t WallMs() { return g_get_monotonic_time() / 1000; }

struct NetPlay {
  NetPlay(Game& game, CRandom& random)
      : session(transport, WallMs), match(game, random, lockstep, session) {}
  EnetTransport transport;
  // The host's port on its home router while the lobby and the match last (null: not asked); it is
  // taken back when this goes, and by the game's exit.
  std::unique_ptr<PortMapping> mapping;
  std::vector<guint> signalWatches;  // while the mapping stands: the end signals, through Exit
  net::NetSession session;
  net::LockstepTimers lockstep;
  net::NetMatch match;
  sigc::connection pump;
  bool playing = false;
  int64_t wallBase = 0;     // the wall's milliseconds at the step clock's 0
  int64_t stallSince = -1;  // when the next step, due, first lacked an input
  bool waitingShown = false;
  std::string notice;
  int64_t noticeUntil = 0;
};

}  // namespace gv
