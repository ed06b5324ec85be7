// The replays list and the practice choice.
#include "game/dialogs/ReplayDialogs.h"

#include <ctime>
#include <set>

#include "game/sim/LevelFiles.h"

namespace gv {

CReplaysDlg::CReplaysDlg(const replay::ReplayStore& store, const LevelFinder& findStandard)
    : store_(store), find_(findStandard) {
  std::set<std::string> held;
  for (const replay::HighscoreLink& link : store_.Links()) held.insert(link.file);
  for (const std::string& file : store_.List()) {
    Row row;
    row.file = file;
    row.highscore = held.count(file) != 0;
    replay::Replay r;
    const std::optional<std::string> bytes = store_.Read(file);
    if (!bytes) {
      row.error = "The replay cannot be read.";
    } else if (!replay::DecodeReplay(*bytes, r, row.error, find_)) {
      if (row.error.empty()) row.error = "The replay is damaged.";
    } else {
      row.date = DateText(r.info.date);
      row.kind = r.info.kind;
      row.skill = r.start.settings.skill;
      row.names = NamesText(r);
      row.scores = ScoresText(r);
    }
    rows.push_back(row);
  }
  if (!rows.empty()) selected = 0;
}

std::string CReplaysDlg::DateText(int64_t date) {
  const std::time_t t = static_cast<std::time_t>(date);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

std::string CReplaysDlg::NamesText(const replay::Replay& r) {
  std::string text;
  for (int w = 1; w <= r.start.settings.wormCount; ++w)
    text += (w > 1 ? ", " : "") + r.start.wormName[w];
  return text;
}

std::string CReplaysDlg::ScoresText(const replay::Replay& r) {
  std::string text;
  for (int w = 1; w <= r.start.settings.wormCount; ++w)
    text += (w > 1 ? ", " : "") + std::to_string(r.info.scores[w]);
  return text;
}

void CReplaysDlg::OnSelect(int row) {
  if (row >= 0 && row < static_cast<int>(rows.size())) selected = row;
}

bool CReplaysDlg::CanWatch() const {
  return selected >= 0 && selected < static_cast<int>(rows.size()) && rows[selected].error.empty();
}

bool CReplaysDlg::OnWatch() {
  if (!CanWatch()) return false;
  const std::optional<std::string> bytes = store_.Read(rows[selected].file);
  replay::Replay r;
  std::string error;
  if (!bytes || !replay::DecodeReplay(*bytes, r, error, find_)) {
    rows[selected].error = error.empty() ? "The replay cannot be read." : error;
    return false;
  }
  watch = std::move(r);
  return true;
}

std::vector<CPracticeDlg::Level> CPracticeDlg::Gather(const LevelSource& source,
                                                      const std::vector<std::string>& customNames) {
  std::vector<std::string> names;
  for (int i = 1; i <= kStandardLevels; ++i) names.push_back("lev" + std::to_string(i));
  for (int i = 1; i <= kLargeLevels; ++i) names.push_back("dm" + std::to_string(i));
  names.insert(names.end(), customNames.begin(), customNames.end());
  std::vector<Level> levels;
  std::set<std::string> seen;
  for (const std::string& name : names) {
    if (name.empty() || !StaysInLevelsFolder(name) || !seen.insert(name).second) continue;
    std::string text;
    if (source.Read(name, text) != LimitedRead::Ok) continue;
    const std::string arena = ParseLevelText(text, 0).arenaWord;
    if (arena != kArenaNormal && arena != kArenaLarge) continue;
    levels.push_back({name, arena});
  }
  return levels;
}

}  // namespace gv
