// The one game object: owns every piece of one-instance state and runs the game's operations.
// Operations are spread over files named after what they do (GameStep.cpp, LevelFiles.cpp,
// Rounds.cpp, ClockTick.cpp, ArenaDrawing.cpp, SoundCues.cpp, Steering.cpp, Demo.cpp, ...).
#pragma once

#include <array>
#include <string>

#include "game/records/HighscoreTable.h"
#include "game/sim/GameState.h"
#include "platform/Platform.h"

namespace gv {

// What the game asks of the window and dialogs around it. The main game window implements it for
// real; tests record the calls. None of these may be called while a pointer into game state is held:
// every one of them can run a nested loop in which timers fire.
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

// Windows virtual-key codes the keyboard filter understands; the window maps physical keys to them.
namespace vk {
constexpr int kReturn = 13, kPause = 19, kEscape = 27, kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kA = 65, kD = 68, kI = 73, kJ = 74, kK = 75, kL = 76, kS = 83, kW = 87;
constexpr int kNum2 = 98, kNum4 = 100, kNum5 = 101, kNum6 = 102, kNum8 = 104;
constexpr int kF1 = 112, kF2 = 113, kF3 = 114, kF4 = 115;
}  // namespace vk

class Game {
 public:
  Game(Platform platform, GameHooks& hooks);

  // ---- State (one instance each, for the whole run) ----
  GameSettings settings;
  std::array<std::array<int, kNormalRows>, kNormalCols> normalGrid{};  // [column][row]
  std::array<std::array<int, kLargeRows>, kLargeCols> largeGrid{};     // [column][row]
  std::array<Worm, 5> worms;  // [0] only holds the green set; [1..4] are the worms
  MatchState match;
  HighscoreTable highscores;
  int gameOverCountdown = 10;  // seconds left before the demo after a single-player game over
  // The About box's hidden game: the cheese's top-left while it is out, the growing picture's size
  // once it was eaten. The saved game keeps both (records).
  int cheeseX = 0, cheeseY = 0;

  Platform platform;
  GameHooks& hooks;

  // ---- Random draws ----
  // "random a..b": rand() modulo the size of the range, plus a.
  int RandomRange(int a, int b);

  // ---- Arena model ----
  bool IsLarge() const { return settings.arenaSize == "large"; }
  // The grid value under a pixel position for the current arena; outside the grid reads as floor.
  int CellOf(int x, int y) const;
  // Grid value of cell (c, r) of the current arena; outside the grid reads as floor.
  int GridAt(int c, int r) const;

  // ---- Timers and the step (GameTimers.cpp, GameStep.cpp, ClockTick.cpp) ----
  void StartGameTimers();
  void StopGameTimers();
  void OnTimer(int id);
  void GameStep();
  void ClockTick();
  void MoveWorm(int w);
  void EatAndGate(int w);
  void GrowOne(int w);
  void CheckCollisions(int w);
  void KillWorm(int w);
  void PlaceFood();
  void InsectStep();
  void GateTick();
  // The title bar text for the current clock and banner step.
  std::string TitleText() const;

  // ---- Levels (LevelFiles.cpp) ----
  // Reads a custom sequence file into `levels` and `levelCount`; false (after the message) when the
  // file is not a regular file that can be read, is too large or names no level.
  bool ReadSequenceFile(const std::string& name, CheckedVector<std::string>& levels,
                        int& levelCount);
  void StartLevel();
  void LoadLevelFile(const std::string& path);

  // ---- Rounds and match end (Rounds.cpp) ----
  void NewGameReset();
  void NewGame();
  void MatchBookkeeping();
  void RoundEndCheck();
  // Gives worm 1 the picture set of the single-player pass.
  void SetPassSprites();

  // ---- Keyboard and commands (KeyFilter.cpp) ----
  // A key-down with Windows virtual-key code `key`; every key-down is consumed.
  void OnKeyDown(int key);
  void DispatchKeyCommand();
  void Pause();

  // ---- Arena drawing (ArenaDrawing.cpp) ----
  void DrawArena(bool full);
  void DrawWorm(int w);
  void DrawShieldedWorm(int w);
  void DrawCorpse(int w);
  void DrawFood();
  void DrawGate();
  void DrawScore(int n);
  void DrawLives(int w);
  void PaintCell(int c, int r);
  void EraseCell(int x, int y);
  void DrawDemoBanner();

  // ---- Sound cues (SoundCues.cpp) ----
  void PlayCue(const std::string& name, bool synchronous);
  void PlayDeathCue();
  void PlayLevelCompleteCue();
  void PlayPraiseCue();
  void PlayHighscoreCue();
  void PlayMenuTaunt();
  void PlayFarewellTaunt();
  void PlayEatCue();
  void PlayColourCue(int w, bool synchronous);

  // ---- Computer players and demo (Steering.cpp, Demo.cpp) ----
  void SteerWorm(int w);
  bool MoveIsSafe(int w, const std::string& d) const;
  void StartDemo();
  // Demo mouse (DemoMouse.cpp): a button pressed at client pixel (x, y) of the arena; `right` for
  // the right button. Acts only in demo mode; the window's default handling follows in any case.
  void OnMouseDown(int x, int y, bool right);
  // Help menu, Play with "Slimey" (command 32790): after a 1.5 s pause starts the demo, or says
  // Slimey plays only in single player mode.
  void SlimeyCommand();

 private:
  void DrawWormWithSet(int w, const std::array<int, 12>& set, bool corpse);
};

}  // namespace gv
