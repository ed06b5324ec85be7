// The boss key and the resume of its saved game.
#include "game/records/SavedGame.h"

#include <algorithm>
#include <cstdlib>

#include "game/records/PlayerName.h"
#include "game/records/RecordsText.h"

namespace gv {

namespace {

using records::LineReader;
using records::StorableLine;

void Line(std::string& out, int32_t v) { out += std::to_string(v) + "\n"; }
void Line(std::string& out, const std::string& text) { out += StorableLine(text) + "\n"; }

// A resumed game plays the nine standard levels.
constexpr int32_t kStandardLevelCount = 9;

int32_t Limited(int32_t v) { return std::clamp(v, -kSavedNumberLimit, kSavedNumberLimit); }

}  // namespace

std::string SavedGameText(const Game& game, const std::string& playerName) {
  const MatchState& m = game.match;
  const Insect& in = m.insect;
  const Worm& w = game.worms[1];
  std::string out;
  Line(out, playerName);
  for (int32_t v : {m.foodX, m.foodY, static_cast<int>(m.foodState), in.facing, in.wait, in.moveDir,
                    in.targetX, in.targetY, in.lastX, in.lastY, in.kind, m.bonusMode, game.cheeseX,
                    game.cheeseY, m.gateState, m.gateCells[0].col, m.gateCells[0].row,
                    m.gateCells[1].col, m.gateCells[1].row})
    Line(out, v);
  Line(out, game.settings.skill);
  for (int32_t v : {m.levelIndex, m.pass, w.lives}) Line(out, v);
  Line(out, w.heading);
  // The body never holds more than 300 segments in play; the tail is not stored.
  const int n = std::clamp(w.length, 0, kMaxSegments);
  Line(out, n);
  for (int i = 1; i <= n - 1; ++i) {
    Line(out, w.body[i].x);
    Line(out, w.body[i].y);
    Line(out, w.segmentDir[i]);
  }
  for (int32_t v : {w.score, w.growth, w.shield, w.vrakkaTicks}) Line(out, v);
  out += "END";
  return out;
}

SavedGameLookup ReadSavedGame(std::string_view text, const std::string& playerName,
                              SavedGameRecord& rec) {
  LineReader r(text);
  if (!r.ScanFor("saves") || !r.FindSavedGame(StorableLine(playerName)))
    return SavedGameLookup::Missing;

  SavedGameRecord got;
  auto textLine = [&r](std::string& line) {
    r.SkipRestOfLine();
    return r.ReadLine(line);
  };
  const bool head =
      r.ReadInts({&got.foodX, &got.foodY, &got.foodState, &got.insectFacing, &got.insectWait,
                  &got.insectMoveDir, &got.insectTargetX, &got.insectTargetY, &got.insectLastX,
                  &got.insectLastY, &got.insectKind, &got.bonusMode, &got.cheeseX, &got.cheeseY,
                  &got.gateState, &got.gate1Col, &got.gate1Row, &got.gate2Col, &got.gate2Row}) &&
      textLine(got.skill) && r.ReadInts({&got.levelIndex, &got.pass, &got.lives}) &&
      textLine(got.heading) && r.ReadInt(got.length);
  // A length the body cannot hold, a level the nine cannot hold or a pass no game reaches is no
  // game we can resume; reading stops before any loop runs.
  if (!head || got.length < 1 || got.length > kMaxSegments || got.levelIndex < 1 ||
      got.levelIndex > kStandardLevelCount || got.pass < 1 || got.pass > kMaxSavedPass)
    return SavedGameLookup::Damaged;
  for (int i = 1; i <= got.length - 1; ++i) {
    Point p;
    std::string dir;
    if (!r.ReadInts({&p.x, &p.y}) || !textLine(dir)) return SavedGameLookup::Damaged;
    got.body.push_back({Limited(p.x), Limited(p.y)});
    got.segmentDir.push_back(dir);
  }
  std::string end;
  if (!r.ReadInts({&got.score, &got.growth, &got.shield, &got.vrakkaTicks}) || !textLine(end) ||
      end != "END")
    return SavedGameLookup::Damaged;
  // Every other number is kept well inside what the game's arithmetic can take.
  for (int32_t* v : {&got.foodX,       &got.foodY,         &got.foodState,     &got.insectFacing,
                     &got.insectWait,  &got.insectMoveDir, &got.insectTargetX, &got.insectTargetY,
                     &got.insectLastX, &got.insectLastY,   &got.insectKind,    &got.bonusMode,
                     &got.cheeseX,     &got.cheeseY,       &got.gateState,     &got.gate1Col,
                     &got.gate1Row,    &got.gate2Col,      &got.gate2Row,      &got.lives,
                     &got.score,       &got.growth,        &got.shield,        &got.vrakkaTicks})
    *v = Limited(*v);
  rec = std::move(got);
  return SavedGameLookup::Found;
}

std::string RemoveSavedGame(std::string_view text, const std::string& playerName) {
  const std::string key = StorableLine(playerName);
  LineReader r(text);
  std::string out, line;
  // Only the first line of a record is a name: the lines of other records are passed over whole.
  enum { BeforeSaves, AtName, InOther, InRecord, After } phase = BeforeSaves;
  while (r.ReadLine(line)) {
    switch (phase) {
      case BeforeSaves:
        if (line == "saves") phase = AtName;
        break;
      case AtName:
        if (line == key) {
          phase = InRecord;
          continue;
        }
        if (!line.empty()) phase = InOther;
        break;
      case InOther:
        if (line == "END") phase = AtName;
        break;
      case InRecord:
        if (line == "END") phase = After;
        continue;
      case After:
        break;
    }
    out += line;
    out += '\n';
  }
  return out;
}

void ApplySavedGame(Game& game, const SavedGameRecord& rec) {
  MatchState& m = game.match;
  Insect& in = m.insect;
  m.foodX = rec.foodX;
  m.foodY = rec.foodY;
  m.foodState = static_cast<FoodState>(rec.foodState);
  in.facing = rec.insectFacing;
  in.wait = rec.insectWait;
  in.moveDir = rec.insectMoveDir;
  in.targetX = rec.insectTargetX;
  in.targetY = rec.insectTargetY;
  in.lastX = rec.insectLastX;
  in.lastY = rec.insectLastY;
  in.kind = rec.insectKind;
  // What the record does not keep follows from the kind; anything unknown is a fly.
  in.frame = 1;
  in.turnRight = 1;
  const int kind = (rec.insectKind == kLadybug || rec.insectKind == kAnt) ? rec.insectKind : kFly;
  in.moveChance = kInsectKinds[kind].moveChance;
  in.pace = kInsectKinds[kind].pace;

  m.bonusMode = rec.bonusMode;
  game.cheeseX = rec.cheeseX;
  game.cheeseY = rec.cheeseY;
  m.gateState = rec.gateState;
  m.gateCells[0] = {rec.gate1Col, rec.gate1Row};
  m.gateCells[1] = {rec.gate2Col, rec.gate2Row};
  game.settings.skill = rec.skill;
  m.levelIndex = rec.levelIndex - 1;  // the level start moves it on again
  m.pass = rec.pass;

  Worm& w = game.worms[1];
  w.lives = rec.lives;
  w.heading = rec.heading;
  const int n = std::clamp(rec.length, 1, kMaxSegments);
  w.length = n;
  for (int i = 1; i < n && i - 1 < static_cast<int>(rec.body.size()); ++i) {
    w.body[i] = rec.body[i - 1];
    w.segmentDir[i] = rec.segmentDir[i - 1];
  }
  // The tail was not saved: it waits off the board (as after a respawn) and the first step pulls
  // the body after it. A worm of one segment had no position saved at all: it starts afresh.
  if (n == 1) {
    w.body[1] = kNormalStarts[1].at;
    w.segmentDir[1] = rec.heading;
  } else {
    w.body[n].x = kOffBoard;
    w.segmentDir[n] = w.segmentDir[n - 1];
  }
  for (int i = n + 1; i < kBodySlots; ++i) {
    w.body[i].x = kOffBoard;
    w.segmentDir[i].clear();
  }
  w.score = rec.score;
  w.growth = rec.growth;
  w.shield = rec.shield;
  w.vrakkaTicks = rec.vrakkaTicks;
}

bool AppendSavedGame(const Game& game, RecordsStore& store, const std::string& playerName) {
  const std::string record = SavedGameText(game, playerName);
  return store.Update([&](const std::optional<std::string>& current) -> std::optional<std::string> {
    return records::WithClosedLines(current ? *current : records::FreshRecordsText()) + record;
  });
}

void BossKey(Game& game, RecordsStore& store, std::string& playerName) {
  RefreshPlayerName(game.platform.system, playerName);
  const bool save = game.settings.mode == kModeSingle && game.worms[1].lives > 0;
  // A game that cannot be saved is lost when the program ends: the player is told so every time,
  // even when the same fault was told before, and the records are left alone.
  if (save) store.TellNextFailure(kGameNotSavedText);
  if (!save || AppendSavedGame(game, store, playerName))
    store.AddPlayTime(game.match.hours, game.match.minutes, game.match.seconds);
  // Straight out: the window is not destroyed, so its own exit routine does not add the time again.
  game.platform.system.Exit(1);
}

bool LoadSavedGame(Game& game, RecordsStore& store, const std::string& playerName) {
  if (store.FindRecords() == RecordsRead::Missing) store.FailSavedGame();
  SavedGameRecord rec;
  SavedGameLookup found = SavedGameLookup::Missing;
  // The record is looked up and removed in one go on the records as they are now.
  store.Update([&](const std::optional<std::string>& current) -> std::optional<std::string> {
    found = current ? ReadSavedGame(*current, playerName, rec) : SavedGameLookup::Missing;
    // Gone since the main menu looked: nothing to restore and nothing to remove.
    if (found == SavedGameLookup::Missing) return std::nullopt;
    // A damaged record goes too, or every later start would offer it again.
    return RemoveSavedGame(*current, playerName);
  });
  if (found != SavedGameLookup::Found) {
    game.settings.mode = kModeSingle;
    return false;
  }
  ApplySavedGame(game, rec);
  return true;
}

}  // namespace gv
