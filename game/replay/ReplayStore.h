// The replays kept in the player's game folder, in its "replays" folder: the last 20 games, and
// every game that made a highscore for as long as its entry stays in the table. The link between
// an entry and its replay is kept beside the replays ("replays/highscores.txt", one entry a line:
// skill, score, name, file), so the records file stays as it is. Every file is named here and
// written whole through the file layer; nothing in a replay names a path.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/sim/HighscoreTable.h"

namespace gv::replay {

constexpr int kKeptReplays = 20;
constexpr const char* kReplayExtension = ".gvr";

struct HighscoreLink {
  std::string skill;
  int score = 0;
  std::string name;
  std::string file;  // a name in the replays folder
};

class ReplayStore {
 public:
  // `gameFolder` is the game folder ("" the working directory).
  explicit ReplayStore(std::string gameFolder);

  // The replays folder's path, with its trailing slash.
  std::string Folder() const { return folder_; }
  // Saves a finished game's bytes under a fresh name made from `date`; the file's name, or empty
  // (with `error`) when it could not be written.
  std::string Save(const std::string& bytes, int64_t date, std::string& error);
  // The kept replays' file names, newest first.
  std::vector<std::string> List() const;
  // Reads kept replay `file` (a name from List).
  std::optional<std::string> Read(const std::string& file) const;

  std::vector<HighscoreLink> Links() const;
  void AddLink(const HighscoreLink& link);
  // Keeps the newest 20 and every replay a link still holds; `inTable` says whether a link's entry
  // is still in its table (nullopt: not known now, the link stays). Drops the rest.
  void Prune(const std::function<std::optional<bool>(const HighscoreLink&)>& inTable);

 private:
  bool EnsureFolder(std::string& error) const;
  void WriteLinks(const std::vector<HighscoreLink>& links) const;
  std::string folder_;
};

// The entry a game's final `score` made in the table of `skill`, `before` and `after` the
// highscore rules ran; none when it made no entry (a score of 0, one that beat no place, or an
// entry that was there already).
std::optional<HighscoreLink> NewHighscoreEntry(const std::string& skill, int score,
                                               const HighscoreTable& before,
                                               const HighscoreTable& after);
// Whether `link`'s entry still stands in `table`, the table of `skill`; nullopt when the link is
// of another skill (not known now).
std::optional<bool> StillInTable(const HighscoreLink& link, const std::string& skill,
                                 const HighscoreTable& table);

// True for a name this store could have made: letters, digits, '-' and '_' before ".gvr".
bool IsReplayFileName(const std::string& name);

}  // namespace gv::replay
