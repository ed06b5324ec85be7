// The one game object: owns every piece of one-instance state and runs the game's rules.
// Operations are spread over files named after what they do (GameStep.cpp, LevelFiles.cpp,
// Rounds.cpp, ClockTick.cpp, KeyFilter.cpp, ...); drawing, sound cues and the computer players are
// reached through the interfaces of GameInterfaces.h.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "game/sim/EverlastingWorms.h"
#include "game/sim/GameInterfaces.h"
#include "game/sim/GameState.h"
#include "game/sim/HighscoreTable.h"
#include "game/sim/LevelFiles.h"
#include "game/sim/RulesTap.h"
#include "platform/Platform.h"

namespace gv {

class Game {
  // The doors every call of the hooks and every message box passes (declared first: the platform
  // and the hooks below are built over them).
  RulesDoors doors_;

 public:
  Game(Platform platform, GameHooks& hooks);

  // ---- State (one instance each, for the whole run) ----
  GameSettings settings;
  std::array<std::array<int, kNormalRows>, kNormalCols> normalGrid{};  // [column][row]
  std::array<std::array<int, kLargeRows>, kLargeCols> largeGrid{};     // [column][row]
  std::array<Worm, 5> worms;  // [0] only holds the green set; [1..4] are the worms
  MatchState match;
  HighscoreTable highscores;
  // Seconds left before the demo after a single-player game over.
  static constexpr int kDemoDelay = 10;
  int gameOverCountdown = kDemoDelay;
  // The About box's hidden game: the cheese's top-left while it is out, the growing picture's size
  // once it was eaten. The saved game keeps both (records).
  int cheeseX = 0, cheeseY = 0;
  // Worms that never die and keep their length (the drawing's measurements); off for a player.
  EverlastingWorms everlasting;
  // The state above that every machine of a network match plays alike, every value once (the
  // highscore table is this machine's own, as are the everlasting worms and the world below):
  // f("name", field). Worm record 0 holds only pictures.
  template <class G, class F>
  requires std::same_as<std::remove_const_t<G>, Game>
  static void VisitState(G& g, F&& f) {
    f("settings", g.settings);
    f("normalGrid", g.normalGrid);
    f("largeGrid", g.largeGrid);
    auto worms = std::span(g.worms).subspan(1);
    f("worms", worms);
    f("match", g.match);
    f("gameOverCountdown", g.gameOverCountdown);
    f("cheeseX", g.cheeseX);
    f("cheeseY", g.cheeseY);
  }

  Platform platform;  // its message boxes pass the doors
  GameHooks& hooks;   // the doors, in front of the hooks the game was built with

  // ---- Random draws ----
  // "random a..b": rand() modulo the size of the range, plus a.
  int RandomRange(int a, int b);

  // ---- Arena model ----
  bool IsLarge() const { return settings.arenaSize == kArenaLarge; }
  // The grid value under a pixel position for the current arena; outside the grid reads as floor.
  int CellOf(int x, int y) const;
  // Grid value of cell (c, r) of the current arena; outside the grid reads as floor.
  int GridAt(int c, int r) const;

  // ---- Timers and the step (GameTimers.cpp, GameStep.cpp, ClockTick.cpp) ----
  // The window timers of a game, by id: the step timer; a second step timer beside it on "hard";
  // the one-second clock.
  enum Timer : int { kStepTimer = 1, kSecondStepTimer = 2, kClockTimer = 3 };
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
  // The open gate's colour turn moves on one tick and the gate is drawn.
  void GateTick();
  // The rules' part of a gate tick alone, for redraws that draw the gate themselves.
  void AdvanceGate();
  // The arena drawn again by the rules (DrawArena), the open gate's turn moving on with it: a
  // redraw a step asks for. The window's own repaints draw the arena as it stands and change
  // nothing.
  void RedrawArena(bool full);
  // The title bar text for the current clock and banner step.
  std::string TitleText() const;

  // ---- Levels (LevelFiles.cpp) ----
  // Reads a custom sequence file into `levels` and `levelCount`; false (after the message) when the
  // file is not a regular file that can be read, is too large or names no level.
  bool ReadSequenceFile(const std::string& name, CheckedVector<std::string>& levels,
                        int& levelCount);
  void StartLevel();
  // Reads level `name` from the level source into its grid ("levels//<name>.gor" in messages).
  void LoadLevel(const std::string& name);
  // Where the levels come from: the levels folder, unless a network match or a replay hands the
  // texts it holds.
  std::shared_ptr<const LevelSource> levelSource = std::make_shared<LevelFolder>();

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
  // Worm w is steered by the computer from now on (its machine left a network match).
  void HandToComputer(int w);

  // ---- What comes in from outside (RulesTap.h) ----
  // The tap that sees every door of the rules; nullptr: none.
  void SetTap(RulesTap* tap) { doors_.tap = tap; }
  RulesTap* Tap() const { return doors_.tap; }
  RulesDoors& Doors() { return doors_; }

  // ---- The world around the game ----
  // Connects the drawing, the cues and the computer players; done once, before the first step.
  void Connect(ArenaView& view, GameCues& cues, Autopilot& autopilot);
  ArenaView& view() { return *view_; }
  GameCues& cues() { return *cues_; }
  Autopilot& autopilot() { return *autopilot_; }

 private:
  // The steps of GrowOne, in the order it takes them.
  void AddSegment(int w);
  void OpenGate();
  void PlaceGateInWall();
  void PlaceGateBlock();
  void LeaveThroughGate(int w);
  // The steps of CheckCollisions, in the order it takes them; each kills through Dies.
  void HitsItself(int w);
  void HitsOtherWorms(int w);
  void HitsBarrierOrWall(int w);
  void HitsBarrierOrWraps(int w);
  void Dies(int w);

  ArenaView* view_ = nullptr;
  GameCues* cues_ = nullptr;
  Autopilot* autopilot_ = nullptr;
};

}  // namespace gv
