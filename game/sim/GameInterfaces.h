// What the game asks of the world around it: the window, the arena's drawing, the sound cues and
// the computer players. The game's rules call these; game/present, game/ai and the main window
// (game/shell) implement them, and whoever owns the game connects them (see
// game/shell/WiredGame.h).
#pragma once

#include <array>
#include <string>

namespace gv {

// What the game asks of the window and dialogs around it. The main game window implements it for
// real; tests record the calls. None of these may be called while a pointer into game state is
// held: every one of them can run a nested loop in which timers fire.
class GameHooks {
 public:
  virtual ~GameHooks() = default;
  // Get-ready countdown before a single-player game and each multiplayer round.
  // Returns true when the player pressed Escape (wants to leave).
  virtual bool RunCountdown(int round, int rounds) = 0;
  // The "Fatality" picture at single-player game over.
  virtual void ShowFatality() = 0;
  // The match board with the four names and scores (entries 3 and 4 may be empty / -99).
  virtual void ShowMatchBoard(const std::array<std::string, 4>& names,
                              const std::array<int, 4>& scores) = 0;
  // The title picture as the pause screen; returns when a key closed it.
  virtual void ShowPauseScreen() = 0;
  // Sets the main window's title bar text.
  virtual void SetTitle(const std::string& title) = 0;
  // Loads the current skill's highscore table; at game over checks worm 1's score (records).
  virtual void LoadHighscores() = 0;
  // The main window's exit routine: play time, farewell taunt, exit code 1. Does not return.
  virtual void ExitProgram() = 0;
  // The Main Menu command (F3).
  virtual void MainMenu() = 0;
  // The boss key (F4): may save the game, then ends the program.
  virtual void BossKey() = 0;
};

// The arena's drawing: each change of the step is drawn at once, straight onto the screen.
// game/present/ArenaDrawing implements it.
class ArenaView {
 public:
  virtual ~ArenaView() = default;
  // Barriers (and with `full` the floor and the normal arena's walls); the gate is put back after.
  virtual void DrawArena(bool full) = 0;
  // Worm w in its own picture set.
  virtual void DrawWorm(int w) = 0;
  // Worm w in the yellow set of a shielded worm.
  virtual void DrawShieldedWorm(int w) = 0;
  // The corpse of worm w, grey from the head down as far as its decay has come.
  virtual void DrawCorpse(int w) = 0;
  // The food, or the insect standing in for it.
  virtual void DrawFood() = 0;
  // The exit gate's cells in the colour of the worm whose turn it is.
  virtual void DrawGate() = 0;
  // Worm n's score on the top wall.
  virtual void DrawScore(int n) = 0;
  // Worm w's lives on its head.
  virtual void DrawLives(int w) = 0;
  // Cell (c, r) repainted as the arena holds it: wall, barrier or floor.
  virtual void PaintCell(int c, int r) = 0;
  // Floor at pixel (x, y).
  virtual void EraseCell(int x, int y) = 0;
  // "D   E   M   O" on the top wall.
  virtual void DrawDemoBanner() = 0;
};

// The sound cues the game's rules play; the pickers draw from the game's one generator.
// game/present/SoundCues implements it.
class GameCues {
 public:
  virtual ~GameCues() = default;
  // Cue `name` ("sound\\mk\\wins"), asynchronously or to its end.
  virtual void PlayCue(const std::string& name, bool synchronous) = 0;
  virtual void PlayDeathCue() = 0;
  // Heard to its end before the next level loads.
  virtual void PlayLevelCompleteCue() = 0;
  virtual void PlayPraiseCue() = 0;
  // A single-player score entered the highscore table.
  virtual void PlayHighscoreCue() = 0;
  virtual void PlayEatCue() = 0;
  // The colour of worm w ("green", "orange", "blue", "red").
  virtual void PlayColourCue(int w, bool synchronous) = 0;
};

// The computer players: the heading of a computer worm, and the demo. game/ai implements it.
class Autopilot {
 public:
  virtual ~Autopilot() = default;
  // Chooses the heading of computer worm w before its move.
  virtual void SteerWorm(int w) = 0;
  // Slimey replays the current level by itself.
  virtual void StartDemo() = 0;
};

}  // namespace gv
