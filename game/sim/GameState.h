// The game's data: settings record, both arena grids, worm records, match state and the insect.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

#include "game/sim/CheckedVector.h"
#include "platform/SteeringKeys.h"

namespace gv {

// ---- Arena geometry ----
constexpr int kCell = 16;  // pixels per cell side
constexpr int kNormalCols = 40, kNormalRows = 30;
constexpr int kLargeCols = 50, kLargeRows = 37;
// The normal arena: a wall round the inner cells 1..38 x 1..27. The wall is columns 0 and 39 and
// rows 0 and 28; row 29 lies below the window.
constexpr int kWallLeftCol = 0, kWallRightCol = 39, kWallTopRow = 0, kWallBottomRow = 28;
constexpr int kFirstInnerCol = 1, kLastInnerCol = 38, kFirstInnerRow = 1, kLastInnerRow = 27;
// The large arena has no wall: a head that leaves cells 0..49 x 0..34 comes back in on the other
// side. Rows 35 and 36 of its grid lie below the window.
constexpr int kLargeLastCol = kLargeCols - 1, kLargeLastRow = 34;
constexpr int kLargeLastX = kLargeLastCol * kCell, kLargeLastY = kLargeLastRow * kCell;
// The arena's size in pixels, as the window shows it.
constexpr int kNormalArenaWidth = kNormalCols * kCell, kNormalArenaHeight = 29 * kCell;
constexpr int kLargeArenaWidth = kLargeCols * kCell, kLargeArenaHeight = 35 * kCell;

// ---- Worms ----
constexpr int kBodySlots = 303;    // body[0..302]
constexpr int kMaxSegments = 300;  // segments in play, body[1..300]; body[length+1] is the old tail
// A total (length plus growth still due) of 66 opens the exit gate and lets a worm in; entering
// adds the six that make 72, which ends the worm's level.
constexpr int kGateTotal = 66;
constexpr int kFinishTotal = 72;
constexpr int kMealGrowth = 6;  // segments a meal, or the gate, adds
// In "vrakka" style there is no food: every worm grows by a meal once in this many steps.
constexpr int kVrakkaGrowthSteps = 80;
// A respawned worm: one segment, five more to grow, shielded for 20 steps.
constexpr int kSpawnGrowth = 5, kSpawnShield = 20;
// Ten steps after the shield has run out the barriers the shielded worm crawled over are redrawn;
// the count stops one below.
constexpr int kShieldMend = -10;
// Where body segments wait off the board (after a respawn, the eaten parts of a corpse).
constexpr int kOffBoard = -20;
// Where the food goes while the gate is open: off the board, out of every worm's way.
constexpr int kFoodGone = -32;

// The words of the settings and the worms' headings. They stay strings, compared exactly, as the
// records and the dialogs exchange them; the names keep a typo from compiling.
inline constexpr char kSkillEasy[] = "easy", kSkillNormal[] = "normal", kSkillHard[] = "hard";
// What a setup dialog answers in place of a skill (or speed) when it is cancelled.
inline constexpr char kSkillNone[] = "none";
inline constexpr char kArenaNormal[] = "normal", kArenaLarge[] = "large";
inline constexpr char kSequenceOriginal[] = "original", kSequenceCustom[] = "custom";
inline constexpr char kModeSingle[] = "single", kModeDemo[] = "demo", kModeSaved[] = "saved",
                      kModeDeathmatch[] = "deathmatch", kModeVrakka[] = "vrakka";
// The directions' words, kDirLeft ... kDirDown, come with the one direction type
// (platform/SteeringKeys.h).

// Each record below is followed by the list of its fields, every field once: VisitFields(record,
// f) calls f("name", field) for each (the record const or not). The machines of a network match
// hash what the lists name and write it out when two differ; a field added to a record goes into
// its list (the unit tests count a record's fields against it).
template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

// The settings record: filled by the main menu and its setup dialogs, copied into the game when the
// menu closes. Values are strings compared exactly.
struct GameSettings {
  std::string skill = kSkillNormal;  // "easy", "normal", "hard" (multiplayer: the speed)
  std::string arenaSize;             // "normal", "large"
  std::string levelSequence = kSequenceOriginal;  // "original", "custom"
  std::string mode = kModeDeathmatch;  // "single", "demo", "saved", "deathmatch", "vrakka"
  std::array<std::string, 5> wormNames{"", "Green Worm", "Orange Worm", "Blue Worm", "Red Worm"};
  std::array<int, 5> computer{};      // [1..4] nonzero: steered by the computer
  int wormCount = 1;                  // 1..4
  int lives = 3;                      // lives per worm in multiplayer
  int levelCount = 9;                 // levels in the sequence
  int rounds = 0;                     // round wins that end a multiplayer match
  CheckedVector<std::string> levels;  // level names, [1..levelCount] used
};
template <RecordOf<GameSettings> R, class F>
void VisitFields(R& s, F&& f) {
  f("skill", s.skill);
  f("arenaSize", s.arenaSize);
  f("levelSequence", s.levelSequence);
  f("mode", s.mode);
  f("wormNames", s.wormNames);
  f("computer", s.computer);
  f("wormCount", s.wormCount);
  f("lives", s.lives);
  f("levelCount", s.levelCount);
  f("rounds", s.rounds);
  f("levels", s.levels);
}

struct Point {
  int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};
template <RecordOf<Point> R, class F>
void VisitFields(R& p, F&& f) {
  f("x", p.x);
  f("y", p.y);
}

struct Cell {
  int col = 0, row = 0;
  bool operator==(const Cell&) const = default;
};
template <RecordOf<Cell> R, class F>
void VisitFields(R& c, F&& f) {
  f("col", c.col);
  f("row", c.row);
}

// One worm record. Record 0 only holds the green picture set; records 1..4 are the worms.
struct Worm {
  std::string heading;                             // direction of the next step
  std::array<std::string, kBodySlots> segmentDir;  // direction when segment i was laid; 1 = head
  std::string name;
  std::array<Point, kBodySlots> body;  // pixel position of each segment; 1 = head
  int score = 0;
  int lives = 0;   // >0 playing; 0 out of the round; -1 single game over pending; -k k-th finisher
  int length = 0;  // segments in play
  int growth = 0;  // segments still to add, one per step
  int number = 0;  // 1..4: start position, colour, panel, sounds
  int shield = 0;  // spawn protection: >= 1 shielded; then counts down to kShieldMend - 1
  int wins = 0;    // rounds won in the current match
  int decay = 0;   // seconds since the worm left the round (corpse greying)
  int computerSteered = 0;
  // Steering state of the computer player; survives respawns.
  int32_t steerSteps = 0, wanderX = 0, wanderY = 0;
  uint8_t wandering = 0;
  int vrakkaTicks = 0;            // steps since the last timed growth in "vrakka" style
  std::array<int, 12> sprites{};  // picture ids of this worm's set, in slot order

  // Puts the worm back at its start with a fresh body of one segment and five to grow.
  // Score, lives, wins, name, steering state and sprites are kept.
  // `growth`: the segments it is born with still to grow.
  void Respawn(const std::string& arenaSize, int growth = kSpawnGrowth);
};
template <RecordOf<Worm> R, class F>
void VisitFields(R& w, F&& f) {
  f("heading", w.heading);
  f("segmentDir", w.segmentDir);
  f("name", w.name);
  f("body", w.body);
  f("score", w.score);
  f("lives", w.lives);
  f("length", w.length);
  f("growth", w.growth);
  f("number", w.number);
  f("shield", w.shield);
  f("wins", w.wins);
  f("decay", w.decay);
  f("computerSteered", w.computerSteered);
  f("steerSteps", w.steerSteps);
  f("wanderX", w.wanderX);
  f("wanderY", w.wanderY);
  f("wandering", w.wandering);
  f("vrakkaTicks", w.vrakkaTicks);
  f("sprites", w.sprites);
}

// Where a worm starts, and its first heading.
struct StartCell {
  Point at;
  const char* heading;
};
// Start cells by arena, worms 1..4 at [1..4]; the normal arena only has room for worms 1 and 2.
constexpr StartCell kNormalStarts[5] = {
    {}, {{18 * kCell, 14 * kCell}, kDirRight}, {{20 * kCell, 15 * kCell}, kDirLeft}, {}, {}};
constexpr StartCell kLargeStarts[5] = {{},
                                       {{23 * kCell, 17 * kCell}, kDirRight},
                                       {{25 * kCell, 18 * kCell}, kDirLeft},
                                       {{22 * kCell, 17 * kCell}, kDirUp},
                                       {{26 * kCell, 18 * kCell}, kDirDown}};

// The insects by kind (1 ladybug, 2 ant, 3 fly): how often an idle one sets off, and its pace.
constexpr int kLadybug = 1, kAnt = 2, kFly = 3;
struct InsectKind {
  int moveChance;  // percent chance per step to pick a target when idle
  int pace;        // waits are drawn from 1..pace*10
};
constexpr InsectKind kInsectKinds[4] = {
    {},
    {60, 10},  // ladybug: slow and steady
    {90, 3},   // ant: busy
    {40, 1},   // fly: restless but quick
};

// The food, by its state: plain food on the board; eaten, a new one to place; an insect standing in
// for it. The saved game keeps the number.
enum FoodState : int { kFoodOnBoard = 0, kFoodPlaceNew = 1, kFoodInsect = 2 };

// The insect's way while it stands still: idle, or just arrived at its target (one step of rest
// before it may pick the next); 1..8 while it walks are the directions of kDirX and kDirY.
constexpr int kInsectIdle = 0, kInsectArrived = -1;

// The insect that stands in for the food while `foodState` is kFoodInsect.
struct Insect {
  int kind = 0;                  // 1 ladybug, 2 ant, 3 fly; also its points
  int targetX = 0, targetY = 0;  // pixel position of the cell it walks to
  int lastX = 0, lastY = 0;      // where it last stood still
  uint8_t frame = 0;             // which picture set is shown: set A while set
  uint8_t turnRight = 0;         // turning sense chosen with the last target
  int moveChance = 0;            // percent chance per step to pick a target when idle
  int pace = 0;                  // waits are drawn from 1..pace*10
  int wait = 0;                  // steps until the next turn or 4-pixel move
  int facing = 1;                // 1..8
  int moveDir = kInsectIdle;     // kInsectIdle, 1..8 walking, kInsectArrived
};
template <RecordOf<Insect> R, class F>
void VisitFields(R& in, F&& f) {
  f("kind", in.kind);
  f("targetX", in.targetX);
  f("targetY", in.targetY);
  f("lastX", in.lastX);
  f("lastY", in.lastY);
  f("frame", in.frame);
  f("turnRight", in.turnRight);
  f("moveChance", in.moveChance);
  f("pace", in.pace);
  f("wait", in.wait);
  f("facing", in.facing);
  f("moveDir", in.moveDir);
}

// The command a key asked for, done at once by DispatchKeyCommand.
enum KeyCommand : int {
  kCommandNone = 0,
  kCommandNewGame = 2,
  kCommandMainMenu = 3,
  kCommandBossKey = 4,
  kCommandPause = 5
};

// Everything about the match in progress.
struct MatchState {
  int levelIndex = 0;   // 1-based index into levels
  int round = 0;        // multiplayer round within the match
  int pass = 1;         // single player: times the sequence has been started
  int bonusMode = 0;    // negative: bonus mode on (pass 5 reached or the hidden game won)
  int finishCount = 0;  // deathmatch: worms that finished this level
  int praiseDue = 0, flawlessDue = 0;  // cues waiting for the next clock tick
  int gateState = 0;                   // 0 closed; while open it cycles 40..2
  int gateTurn = 0;                    // worm whose colour the gate shows next
  std::array<Cell, 4> gateCells{};     // normal arena uses the first two
  int foodX = 0, foodY = 0;            // pixels
  FoodState foodState = kFoodOnBoard;
  Insect insect;
  int hours = 0, minutes = 0, seconds = 0;  // play clock
  int bannerStep = 0;                       // 0..10, title bar text cycle
  int keyCommand = kCommandNone;            // a KeyCommand
};
template <RecordOf<MatchState> R, class F>
void VisitFields(R& m, F&& f) {
  f("levelIndex", m.levelIndex);
  f("round", m.round);
  f("pass", m.pass);
  f("bonusMode", m.bonusMode);
  f("finishCount", m.finishCount);
  f("praiseDue", m.praiseDue);
  f("flawlessDue", m.flawlessDue);
  f("gateState", m.gateState);
  f("gateTurn", m.gateTurn);
  f("gateCells", m.gateCells);
  f("foodX", m.foodX);
  f("foodY", m.foodY);
  f("foodState", m.foodState);
  f("insect", m.insect);
  f("hours", m.hours);
  f("minutes", m.minutes);
  f("seconds", m.seconds);
  f("bannerStep", m.bannerStep);
  f("keyCommand", m.keyCommand);
}

}  // namespace gv
