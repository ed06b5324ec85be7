// The replay the main window is watching: the player, the rules' timers meanwhile, the speed.
#pragma once

#include <sigc++/connection.h>

#include <memory>
#include <string>

#include "game/net/LockstepTimers.h"
#include "game/replay/ReplayPlayer.h"
#include "game/shell/GameWindow.h"

namespace gv {

struct CGameDlg::Watch {
  replay::Replay replay;
  net::LockstepTimers timers;  // the rules' timers while watching: the replay steps them itself
  std::unique_ptr<replay::ReplayPlayer> player;
  int speed = 1;
  bool paused = false;
  bool inStep = false;
  sigc::connection tick;
  std::string title;  // what the rules last set
};

}  // namespace gv
