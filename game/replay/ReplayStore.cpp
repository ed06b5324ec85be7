// The kept replays.
#include "game/replay/ReplayStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>

#include "platform/FileLayer.h"

namespace gv::replay {

namespace {

constexpr const char* kLinksFile = "highscores.txt";
constexpr size_t kMaxLinksBytes = 64 * 1024;

}  // namespace

std::optional<HighscoreLink> NewHighscoreEntry(const std::string& skill, int score,
                                               const HighscoreTable& before,
                                               const HighscoreTable& after) {
  if (score <= 0) return std::nullopt;
  const std::pair<const std::string*, int> now[] = {
      {&after.name1, after.score1}, {&after.name2, after.score2}, {&after.name3, after.score3}};
  const std::pair<const std::string*, int> was[] = {{&before.name1, before.score1},
                                                    {&before.name2, before.score2},
                                                    {&before.name3, before.score3}};
  for (int i = 0; i < 3; ++i)
    if (now[i].second == score && (was[i].second != score || *was[i].first != *now[i].first))
      return HighscoreLink{skill, score, *now[i].first, ""};
  return std::nullopt;
}

std::optional<bool> StillInTable(const HighscoreLink& l, const std::string& skill,
                                 const HighscoreTable& t) {
  if (l.skill != skill) return std::nullopt;
  return (t.name1 == l.name && t.score1 == l.score) || (t.name2 == l.name && t.score2 == l.score) ||
         (t.name3 == l.name && t.score3 == l.score);
}

bool IsReplayFileName(const std::string& name) {
  const std::string ext = kReplayExtension;
  if (name.size() <= ext.size() || name.size() > 64 ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return false;
  for (size_t i = 0; i + ext.size() < name.size(); ++i) {
    const char c = name[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  }
  return true;
}

ReplayStore::ReplayStore(std::string gameFolder) {
  if (!gameFolder.empty() && gameFolder.back() != '/') gameFolder += '/';
  folder_ = gameFolder + "replays/";
}

bool ReplayStore::EnsureFolder(std::string& error) const {
  const std::string dir = folder_.substr(0, folder_.size() - 1);
  struct stat st {};
  if (::lstat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    error = "\"" + dir + "\" is not a folder";
    return false;
  }
  if (::mkdir(dir.c_str(), 0777) != 0) {
    error = "cannot make \"" + dir + "\"";
    return false;
  }
  return true;
}

std::string ReplayStore::Save(const std::string& bytes, int64_t date, std::string& error) {
  if (!EnsureFolder(error)) return {};
  const std::time_t t = static_cast<std::time_t>(date);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string name;
  for (int n = 1; n < 1000; ++n) {
    name = std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : "") + kReplayExtension;
    struct stat st {};
    if (::lstat((folder_ + name).c_str(), &st) != 0) break;
  }
  const FileWrite written = ReplaceOwned(folder_ + name, bytes, 0666);
  if (!written.ok) {
    error = written.reason;
    return {};
  }
  return name;
}

std::vector<std::string> ReplayStore::List() const {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (IsReplayFileName(name) && entry.is_regular_file(ec)) names.push_back(name);
  }
  // The names begin with the date: newest first.
  std::sort(names.rbegin(), names.rend());
  return names;
}

std::optional<std::string> ReplayStore::Read(const std::string& file) const {
  if (!IsReplayFileName(file)) return std::nullopt;
  FileRead read = ReadFileCapped(folder_ + file, 8 * 1024 * 1024);
  if (!read.Ok()) return std::nullopt;
  return std::move(read.bytes);
}

std::vector<HighscoreLink> ReplayStore::Links() const {
  std::vector<HighscoreLink> links;
  const FileRead read = ReadFileCapped(folder_ + kLinksFile, kMaxLinksBytes);
  if (!read.Ok()) return links;
  std::istringstream in(read.bytes);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    HighscoreLink link;
    std::string score;
    if (!std::getline(fields, link.skill, '\t') || !std::getline(fields, score, '\t') ||
        !std::getline(fields, link.name, '\t') || !std::getline(fields, link.file))
      continue;
    char* end = nullptr;
    link.score = static_cast<int>(std::strtol(score.c_str(), &end, 10));
    if (end == score.c_str() || !IsReplayFileName(link.file)) continue;
    links.push_back(link);
  }
  return links;
}

void ReplayStore::WriteLinks(const std::vector<HighscoreLink>& links) const {
  std::string text;
  for (const HighscoreLink& l : links) {
    std::string name = l.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
    text += l.skill + "\t" + std::to_string(l.score) + "\t" + name + "\t" + l.file + "\n";
  }
  ReplaceOwned(folder_ + kLinksFile, text, 0666);
}

void ReplayStore::AddLink(const HighscoreLink& link) {
  std::string error;
  if (!EnsureFolder(error) || !IsReplayFileName(link.file)) return;
  std::vector<HighscoreLink> links = Links();
  links.push_back(link);
  WriteLinks(links);
}

void ReplayStore::Prune(const std::function<std::optional<bool>(const HighscoreLink&)>& inTable) {
  std::vector<HighscoreLink> links = Links(), kept;
  std::set<std::string> held;
  for (const HighscoreLink& l : links) {
    const std::optional<bool> in = inTable ? inTable(l) : std::nullopt;
    if (in.has_value() && !*in) continue;
    kept.push_back(l);
    held.insert(l.file);
  }
  if (kept.size() != links.size()) WriteLinks(kept);
  const std::vector<std::string> names = List();
  for (size_t i = kKeptReplays; i < names.size(); ++i)
    if (!held.count(names[i])) ::unlink((folder_ + names[i]).c_str());
}

}  // namespace gv::replay
