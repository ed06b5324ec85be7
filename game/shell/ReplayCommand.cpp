// Replays in the main window: every game recorded and kept, "Replays..." with Watch, a replay file
// from the command line, and "Practice a level...".
#include <glibmm/main.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "game/dialogs/gtk/ReplayViews.h"
#include "game/shell/GameWindow.h"
#include "game/shell/ReplayWatch.h"
#include "platform/FileLayer.h"
#include "platform/GameFolder.h"
#include "platform/KeyCodes.h"
#include "platform/TextFile.h"

namespace gv {

namespace {

// The shipped game folder of the running program, with its trailing slash; empty when none.
std::string ShippedGameFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  std::string folder = ShippedFolder(std::string(path, static_cast<size_t>(n)));
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::optional<std::string> ReadLevelIn(const std::string& folder, const std::string& name) {
  std::string text;
  if (ReadRegularTextFile(folder + "levels/" + name + ".gor", kMaxLevelFileBytes, text) !=
      LimitedRead::Ok)
    return std::nullopt;
  return text;
}

// The milliseconds between two steps at 1x, as the skill plays them ("hard": about 36 a second).
int StepMs(const std::string& skill) {
  return skill == kSkillEasy ? 60 : skill == kSkillHard ? 27 : 50;
}

}  // namespace

std::optional<std::string> CGameDlg::FindStandardLevel(const std::string& name,
                                                       uint64_t hash) const {
  for (const std::string& folder : {std::string(), ShippedGameFolder()}) {
    const std::optional<std::string> text = ReadLevelIn(folder, name);
    if (text && replay::TextHash(*text) == hash) return text;
  }
  return std::nullopt;
}

// A standard level is kept by its hash when its text is the one the game ships.
bool CGameDlg::IsShippedLevelText(const std::string& name, const std::string& text) const {
  const std::string shipped = ShippedGameFolder();
  const std::optional<std::string> ships = ReadLevelIn(shipped, name);
  return ships && *ships == text;
}

void CGameDlg::OnGameRecorded(replay::Replay&& r) {
  const std::string bytes = replay::EncodeReplay(
      r, [this](const std::string& n, const std::string& t) { return IsShippedLevelText(n, t); });
  std::string error;
  const std::string file = replayStore_.Save(bytes, r.info.date, error);
  if (file.empty()) {
    std::fprintf(stderr, "gorlids: the game's replay was not kept: %s\n", error.c_str());
    return;
  }
  if (pendingLink_ && r.info.kind == "single" && pendingLink_->score == r.info.scores[1]) {
    pendingLink_->file = file;
    replayStore_.AddLink(*pendingLink_);
  }
  pendingLink_.reset();
  // A highscore's game is kept while its entry stands in its table; the table loaded now is the
  // current skill's.
  replayStore_.Prune([this](const replay::HighscoreLink& l) {
    return replay::StillInTable(l, game_.settings.skill, game_.highscores);
  });
}

bool CGameDlg::WatchReplayFile(const std::string& path) {
  const FileRead read = ReadFileCapped(path, replay::kMaxReplayBytes);
  replay::Replay r;
  std::string error;
  if (!read.Ok())
    error = "Cannot read the replay \"" + path + "\": " + read.Reason() + ".";
  else if (!replay::DecodeReplay(read.bytes, r, error, [this](const std::string& n, uint64_t h) {
             return FindStandardLevel(n, h);
           }))
    error = "Cannot watch \"" + path + "\".\n" + error;
  if (!error.empty()) {
    ui_.MessageBox(error, "Replay", MsgIcon::Stop, MsgButtons::Ok);
    return false;
  }
  WatchReplay(std::move(r));
  return true;
}

void CGameDlg::WatchReplay(replay::Replay r) {
  if (watch_) return;
  EndNetGame();
  if (recorder_) {
    recorder_->Finish();
    recorder_->Suspend();
  }
  // The game so far goes into the play time, as the main menu would; the replay's own never does.
  if (!practicing_) records_.AddPlayTime(game_);
  practicing_ = false;
  ForgetPlayClock();
  timers_.KillAll();
  watch_ = std::make_unique<Watch>();
  watch_->replay = std::move(r);
  routedTimers_.RouteTo(&watch_->timers);
  game_.settings.arenaSize = watch_->replay.start.settings.arenaSize;
  SizeForArena();
  watch_->player = std::make_unique<replay::ReplayPlayer>(game_, watch_->replay);
  watch_->player->onTitle = [this](const std::string& title) {
    if (!watch_) return;
    watch_->title = title;
    SetWatchTitle();
  };
  SetWatchTitle();
  watch_->inStep = true;
  const replay::ReplayPlayer::State state = watch_->player->Begin();
  watch_->inStep = false;
  if (state != replay::ReplayPlayer::State::kPlaying) {
    EndWatch(watch_->player->Error());
    return;
  }
  ScheduleWatchTick();
}

void CGameDlg::ScheduleWatchTick() {
  watch_->tick.disconnect();
  if (watch_->paused) return;
  const int ms = std::max(1, StepMs(watch_->replay.start.settings.skill) / watch_->speed);
  watch_->tick = Glib::signal_timeout().connect([this] { return OnWatchTick(); }, ms);
}

bool CGameDlg::OnWatchTick() {
  if (!watch_ || watch_->inStep) return true;
  watch_->inStep = true;
  const replay::ReplayPlayer::State state = watch_->player->Step();
  watch_->inStep = false;
  if (state == replay::ReplayPlayer::State::kPlaying) return true;
  // Called from the tick itself: the main menu comes once it has returned.
  Glib::signal_idle().connect_once([this] { EndWatch(watch_ ? watch_->player->Error() : ""); });
  watch_->tick.disconnect();
  return false;
}

void CGameDlg::SetWatchTitle() {
  if (!watch_) return;
  const std::string state = watch_->paused ? "PAUSED" : std::to_string(watch_->speed) + "x";
  set_title("REPLAY " + state + "   [1 2 4] speed  [Space] pause  [S] step  [Esc] stop   " +
            watch_->title);
}

void CGameDlg::WatchKey(int key) {
  if (!watch_) return;
  if (key == vk::kEscape || key == vk::kF3) {
    EndWatch("");
    return;
  }
  if (key == '1' || key == '2' || key == '4') {
    watch_->speed = key - '0';
    watch_->paused = false;
  } else if (key == vk::kSpace || key == vk::kPause) {
    watch_->paused = !watch_->paused;
  } else if (key == 'S' && watch_->paused && !watch_->inStep) {
    watch_->inStep = true;
    const replay::ReplayPlayer::State state = watch_->player->Step();
    watch_->inStep = false;
    if (state != replay::ReplayPlayer::State::kPlaying) {
      EndWatch(watch_->player->Error());
      return;
    }
  } else {
    return;
  }
  SetWatchTitle();
  ScheduleWatchTick();
}

void CGameDlg::DropWatch() {
  if (!watch_) return;
  watch_->tick.disconnect();
  watch_->player.reset();  // the game's own doors, levels and tap back
  routedTimers_.RouteTo(nullptr);
  ForgetPlayClock();
  watch_.reset();
}

void CGameDlg::EndWatch(std::string message) {
  if (!watch_) return;
  DropWatch();
  if (recorder_) recorder_->Resume();
  set_title("Gorlids Vrakka");
  if (!message.empty()) ui_.MessageBox(message, "Replay", MsgIcon::Stop, MsgButtons::Ok);
  leavingReplay_ = true;
  MainMenu();
}

void CGameDlg::ForgetPlayClock() {
  MatchState& match = game_.match;
  match.hours = match.minutes = match.seconds = 0;
}

void CGameDlg::ShowReplays() {
  std::optional<replay::Replay> chosen = gtk::RunReplaysDlg(
      replayStore_, [this](const std::string& n, uint64_t h) { return FindStandardLevel(n, h); });
  if (chosen) WatchReplay(std::move(*chosen));
}

void CGameDlg::ShowPractice() {
  // The custom sequence's levels: the names of "MyLevels.txt", one a line.
  std::vector<std::string> custom;
  std::string text;
  if (ReadRegularTextFile("MyLevels.txt", kMaxSequenceFileBytes, text) == LimitedRead::Ok) {
    size_t pos = 0;
    while (pos < text.size()) {
      size_t eol = text.find('\n', pos);
      if (eol == std::string::npos) eol = text.size();
      std::string name = text.substr(pos, std::min<size_t>(eol - pos, 199));
      if (!name.empty() && name.back() == '\r') name.pop_back();
      custom.push_back(name);
      pos = eol + 1;
    }
  }
  CPracticeDlg practice(CPracticeDlg::Gather(LevelFolder(), custom));
  practice.skill = game_.settings.skill;
  if (!gtk::RunPracticeDlg(practice)) return;
  const CPracticeDlg::Level& level = practice.levels[practice.level];
  StartPractice(level.name, level.arena, practice.skill);
}

void CGameDlg::StartPractice(const std::string& level, const std::string& arena,
                             const std::string& skill) {
  EndNetGame();
  if (recorder_) recorder_->Finish();
  // The game so far goes into the play time; the practice's own never does.
  if (!practicing_) records_.AddPlayTime(game_);
  ForgetPlayClock();
  timers_.KillAll();
  practicing_ = true;
  if (recorder_) recorder_->kind = "practice";
  GameSettings& s = game_.settings;
  s.skill = skill;
  s.arenaSize = arena;
  s.mode = kModeSingle;
  s.wormCount = 1;
  s.levelSequence = kSequenceCustom;
  s.levelCount = 1;
  s.levels.Resize(2);
  s.levels[1] = level;
  for (int w = 1; w <= 4; ++w) {
    s.computer[w] = 0;
    game_.worms[w].computerSteered = 0;
    game_.worms[w].number = w;
  }
  SizeForArena();
  game_.NewGame();
}

}  // namespace gv
