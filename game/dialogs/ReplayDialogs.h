// "Replays..." and "Practice a level..." of the Game menu. Plain behaviour; the GTK views
// (game/dialogs/gtk/ReplayViews) show them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/Replay.h"
#include "game/replay/ReplayStore.h"

namespace gv {

// The kept replays, newest first: one row each with its date, the kind of game, the skill, the
// players' names and their scores. Watch plays the one chosen.
class CReplaysDlg {
 public:
  using LevelFinder = std::function<std::optional<std::string>(const std::string&, uint64_t)>;
  // Reads every kept replay of `store` through the replay reader.
  CReplaysDlg(const replay::ReplayStore& store, const LevelFinder& findStandard);

  struct Row {
    std::string file;
    std::string date, kind, skill, names, scores;
    bool highscore = false;  // a highscore's game, kept while it stays in the table
    std::string error;       // why it cannot be watched; empty when it can
  };
  std::vector<Row> rows;
  int selected = -1;

  // Results: the replay chosen with Watch; none after Close.
  std::optional<replay::Replay> watch;

  void OnSelect(int row);
  bool CanWatch() const;
  // Watch: true (the dialog closes) when the chosen row can be watched.
  bool OnWatch();

  // "2027-01-05 14:03" in the local time.
  static std::string DateText(int64_t date);
  // "Ann, Bob" and "12, 7": the worms of the game in order.
  static std::string NamesText(const replay::Replay& r);
  static std::string ScoresText(const replay::Replay& r);

 private:
  const replay::ReplayStore& store_;
  LevelFinder find_;
};

// Any standard level, or any of the custom sequence's, at any skill, as a single-player game that
// counts for nothing: no highscore, no records, no statistics.
class CPracticeDlg {
 public:
  struct Level {
    std::string name;
    std::string arena;  // "normal" or "large", as its file says
  };
  explicit CPracticeDlg(std::vector<Level> levels) : levels(std::move(levels)) {}
  std::vector<Level> levels;
  int level = 0;
  std::string skill = kSkillNormal;

  bool chosen = false;  // OK with a level chosen
  void OnLevel(int i) {
    if (i >= 0 && i < static_cast<int>(levels.size())) level = i;
  }
  void OnSkill(const std::string& s) {
    if (s == kSkillEasy || s == kSkillNormal || s == kSkillHard) skill = s;
  }
  void OnOk() { chosen = !levels.empty(); }

  // The standard levels and then the custom sequence's names (each once), with the arena each
  // level's file says; a level that cannot be read is left out.
  static std::vector<Level> Gather(const LevelSource& source,
                                   const std::vector<std::string>& customNames);
};

}  // namespace gv
