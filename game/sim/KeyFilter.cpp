// The keyboard filter: steering keys of the four players, command keys, and the Pause command.
#include "game/sim/Game.h"
#include "platform/KeyCodes.h"

namespace gv {

namespace {

struct DirectionKey {
  int key;
  int worm;
  const char* dir;
  const char* opposite;
};

constexpr DirectionKey kDirectionKeys[] = {
    {vk::kLeft, 1, kDirLeft, kDirRight}, {vk::kRight, 1, kDirRight, kDirLeft},
    {vk::kUp, 1, kDirUp, kDirDown},      {vk::kDown, 1, kDirDown, kDirUp},
    {vk::kA, 2, kDirLeft, kDirRight},    {vk::kD, 2, kDirRight, kDirLeft},
    {vk::kW, 2, kDirUp, kDirDown},       {vk::kS, 2, kDirDown, kDirUp},
    {vk::kNum4, 3, kDirLeft, kDirRight}, {vk::kNum6, 3, kDirRight, kDirLeft},
    {vk::kNum8, 3, kDirUp, kDirDown},    {vk::kNum2, 3, kDirDown, kDirUp},
    {vk::kNum5, 3, kDirDown, kDirUp},  // keypad 5 sits under the blue player's hand as well
    {vk::kJ, 4, kDirLeft, kDirRight},    {vk::kL, 4, kDirRight, kDirLeft},
    {vk::kI, 4, kDirUp, kDirDown},       {vk::kK, 4, kDirDown, kDirUp},
};

}  // namespace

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

  for (const DirectionKey& k : kDirectionKeys) {
    if (k.key != key) continue;
    Worm& worm = worms[k.worm];
    // Turning back into one's own neck is only allowed to a freshly respawned human worm.
    if (worm.heading != k.opposite || (worm.shield >= 1 && !worm.computerSteered))
      worm.heading = k.dir;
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
