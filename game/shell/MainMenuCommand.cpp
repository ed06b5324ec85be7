// The Main Menu command (F3, and the start of the program): stop everything, show the main menu,
// take over the settings it hands back and start the game they describe.
#include "game/frontend/gtk/MainMenuScreens.h"
#include "game/shell/GameWindow.h"

namespace gv {

// The main menu screen (game/frontend/) while the main window is out of sight: it hands back its
// settings copy, filled by its setup dialogs or set up for the resume of a saved game; a network
// game it chose goes to `net`.
GameSettings CGameDlg::RunMainMenuScreen(NetRequest* net) {
  // Preferences from the menu too, before any game: keys, pads and sound set up first. (Whether the
  // last setup is remembered counts from the menu's next opening.)
  return gtk::RunMainMenuScreen(pictures_, game_, wired_.cues, records_, this, optionsColourCycle_,
                                prefs_.rememberSetup ? &userSettings_ : nullptr, net,
                                [this] { ShowPreferences(); });
}

// Takes over what the menu chose, field by field. `levelSequence` is left out on purpose: the menu
// has already turned it into `levels` and `levelCount`, which are all the game plays from, so the
// game's own field keeps the value it had.
void CGameDlg::ApplyMenuChoice(const GameSettings& choice) {
  GameSettings& s = game_.settings;
  s.skill = choice.skill;
  s.wormCount = choice.wormCount;
  s.arenaSize = choice.arenaSize;
  s.lives = choice.lives;
  s.rounds = choice.rounds;
  for (int i = 1; i <= 4; ++i) {
    s.wormNames[i] = choice.wormNames[i];
    s.computer[i] = choice.computer[i];
    game_.worms[i].name = choice.wormNames[i];
    game_.worms[i].computerSteered = choice.computer[i];
  }
  s.levelCount = choice.levelCount;
  s.mode = choice.mode;
  s.levels.Resize(choice.levelCount + 1);
  s.levels = choice.levels;
}

void CGameDlg::MainMenu() {
  if (watch_) {
    EndWatch("");
    return;
  }
  if (recorder_) {
    recorder_->Finish();
    recorder_->kind.clear();
  }
  // A practice's clock, or a replay's, is no play time.
  const bool playTime = !practicing_ && !leavingReplay_;
  practicing_ = leavingReplay_ = false;
  EndNetGame();
  SetTitle("Gorlids Vrakka");
  // The play clock goes into the stored play time.
  if (playTime) records_.AddPlayTime(game_);
  MatchState& match = game_.match;
  match.hours = match.minutes = match.seconds = match.bannerStep = 0;
  timers_.KillTimer(Game::kStepTimer);
  timers_.KillTimer(Game::kSecondStepTimer);
  timers_.KillTimer(Game::kClockTimer);
  HideForMenu();
  wired_.cues.PlayCue("sound\\mk\\destiny", false);
  // The figures-only match goes straight into play, without the main menu screen.
  NetRequest net;
  ApplyMenuChoice(figures_.MatchOn() ? figures_.MatchChoice(game_.settings)
                                     : RunMainMenuScreen(&net));
  if (net.role) {
    RunNetGame(net);
    return;
  }
  SizeForArena();
  for (int i = 1; i <= 4; ++i) game_.worms[i].number = i;
  if (game_.settings.mode == kModeSaved) {
    if (records_.LoadSavedGame(game_)) {
      game_.SetPassSprites();
      game_.match.round = 0;
      game_.settings.wormCount = 1;
      game_.StartLevel();
      game_.StartGameTimers();
    } else {
      // The record went between the menu's look and ours: nothing to resume, so a fresh
      // single-player game rather than a "saved" one that would keep worms never placed.
      game_.settings.mode = kModeSingle;
      game_.NewGame();
    }
  } else {
    game_.NewGame();
  }
  LoadHighscores();
}

}  // namespace gv
