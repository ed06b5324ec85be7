// The game object with the drawing, the sound cues and the computer players connected to it: what
// the main window owns for the whole run, and what headless tools, benchmarks and tests drive.
#pragma once

#include "game/ai/ComputerPlayers.h"
#include "game/present/ArenaDrawing.h"
#include "game/present/SoundCues.h"
#include "game/sim/Game.h"

namespace gv {

struct WiredGame {
  WiredGame(Platform platform, GameHooks& hooks)
      : game(platform, hooks),
        drawing(game, platform.screen),
        cues(platform.sound, platform.random),
        computer(game) {
    game.Connect(drawing, cues, computer);
  }
  WiredGame(const WiredGame&) = delete;
  WiredGame& operator=(const WiredGame&) = delete;

  Game game;
  ArenaDrawing drawing;
  SoundCues cues;
  ComputerPlayers computer;
};

}  // namespace gv
