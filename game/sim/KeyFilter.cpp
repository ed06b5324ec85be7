// The keyboard filter: steering keys of the four players, command keys, and the Pause command.
#include "game/sim/Game.h"
#include "platform/KeyCodes.h"
#include "platform/SteeringKeys.h"

namespace gv {

void Game::OnKeyDown(int key) {
  RulesDoors::Opened door(Tap(), Door::kKey, key);
  if (settings.mode == kModeDemo) {
    // Any key ends the demo; the clock starts a new one ten seconds later.
    settings.mode = kModeSingle;
    worms[1].lives = 0;
    worms[1].computerSteered = 0;
    return;
  }
  if (key < vk::kPause || key > vk::kF4) return;

  KeyCommand command = kCommandNone;
  if (key == vk::kPause || key == vk::kSpace)
    command = kCommandPause;
  else if (key == vk::kF2)
    command = kCommandNewGame;
  else if (key == vk::kF3)
    command = kCommandMainMenu;
  else if (key == vk::kF4)
    command = kCommandBossKey;
  if (command) {
    match.keyCommand = command;
    DispatchKeyCommand();
    return;
  }

  if (const KeySteering k = SteeringOfKey(key); k.worm) {
    Worm& worm = worms[k.worm];
    // Turning back into one's own neck is only allowed to a freshly respawned human worm.
    if (worm.heading != DirWord(Opposite(k.dir)) || (worm.shield >= 1 && !worm.computerSteered))
      worm.heading = DirWord(k.dir);
    return;
  }
  // Every other key is swallowed.
}

void Game::DispatchKeyCommand() {
  switch (match.keyCommand) {
    case kCommandNewGame:
      NewGame();
      break;
    case kCommandMainMenu:
      hooks.MainMenu();
      break;
    case kCommandBossKey:
      hooks.BossKey();
      break;
    case kCommandPause:
      Pause();
      break;
    default:
      break;
  }
  match.keyCommand = kCommandNone;
}

void Game::Pause() {
  RulesDoors::Opened door(Tap(), Door::kPause, 0);
  if (worms[1].lives <= 0) {
    platform.ui.MessageBox("You're not playing a game!", "Can't Pause", MsgIcon::None,
                           MsgButtons::Ok);
    return;
  }
  if (settings.mode != kModeSingle) return;  // multiplayer games cannot be paused
  StopGameTimers();
  hooks.ShowPauseScreen();
  platform.system.Sleep(1200);
  StartGameTimers();
}

void Game::HandToComputer(int w) {
  if (w < 1 || w > 4) return;
  RulesDoors::Opened door(Tap(), Door::kComputer, w);
  worms[w].computerSteered = 1;
  settings.computer[w] = 1;
}

}  // namespace gv
