// File access of the records: the working copy, the scrambled records file, the lock, the messages.
#include "game/records/RecordsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "game/records/RecordsText.h"
#include "platform/TextFile.h"

namespace gv {

RecordsStore::RecordsStore(Platform platform, std::string folder) : platform_(platform) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  recordsPath_ = folder + NativePath(kRecordsPath);
  workingPath_ = folder + NativePath(kWorkingCopyPath);
  lockPath_ = folder + NativePath(kRecordsLockPath);
}

RecordsStore::~RecordsStore() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

RecordsStore::Guard::Guard(RecordsStore& store) : store_(store) { store_.Acquire(); }
RecordsStore::Guard::~Guard() { store_.Release(); }

// Another game on the same folder waits here until this one is done with the working copy.
// Without the sound folder there is nothing to guard, and the operation goes on unlocked.
void RecordsStore::Acquire() {
  if (lockDepth_++ > 0) return;
  lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) return;
  while (::flock(lockFd_, LOCK_EX) != 0) {
    if (errno != EINTR) break;
  }
}

void RecordsStore::Release() {
  if (--lockDepth_ > 0) return;
  if (lockFd_ >= 0) {
    ::flock(lockFd_, LOCK_UN);
    ::close(lockFd_);
    lockFd_ = -1;
  }
}

bool RecordsStore::RecordsExist() {
  Guard g(*this);
  FILE* f = std::fopen(recordsPath_.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

void RecordsStore::MakeWorkingCopy() {
  Guard g(*this);
  const auto stored = ReadBinaryFile(recordsPath_);
  WriteTextFile(workingPath_, stored ? records::Unscramble(*stored) : std::string());
}

void RecordsStore::StoreWorkingCopy() {
  Guard g(*this);
  // Without a working copy the records end up empty, as they always have.
  const auto plain = ReadTextFile(workingPath_);
  const std::string bytes = plain ? records::Scramble(*plain, platform_.random) : std::string();
  WriteBinaryFile(recordsPath_, bytes, /*atomic=*/true);
  DeleteFile(workingPath_);
}

void RecordsStore::WriteFreshRecords() {
  Guard g(*this);
  WriteWorkingCopy(records::FreshRecordsText());
  StoreWorkingCopy();
}

void RecordsStore::DeleteWorkingCopy() {
  Guard g(*this);
  DeleteFile(workingPath_);
}

std::optional<std::string> RecordsStore::ReadWorkingCopy() {
  Guard g(*this);
  return ReadTextFile(workingPath_);
}

bool RecordsStore::WriteWorkingCopy(const std::string& text) {
  Guard g(*this);
  return WriteTextFile(workingPath_, text);
}

bool RecordsStore::ReadStatistics(int& singleGames, int& multiGames, std::string& playTimeText,
                                  const std::string& playerName) {
  Guard g(*this);
  MakeWorkingCopy();
  const std::string text = ReadWorkingCopy().value_or("");
  DeleteFile(workingPath_);
  records::Statistics stats{singleGames, multiGames, playTimeText};
  const bool saved = records::ParseStatistics(text, playerName, stats);
  singleGames = stats.singleGames;
  multiGames = stats.multiGames;
  playTimeText = stats.playTimeText;
  return saved;
}

void RecordsStore::SaveGameCounters(int singleGames, int multiGames) {
  Guard g(*this);
  MakeWorkingCopy();
  const std::string text = ReadWorkingCopy().value_or("");
  WriteWorkingCopy(records::RewriteGameCounters(text, singleGames, multiGames));
  StoreWorkingCopy();
}

void RecordsStore::AddPlayTime(int hours, int minutes, int seconds) {
  Guard g(*this);
  if (!RecordsExist()) return;
  MakeWorkingCopy();
  const std::string text = ReadWorkingCopy().value_or("");
  WriteWorkingCopy(records::AddPlayTimeText(text, hours, minutes, seconds));
  StoreWorkingCopy();
}

bool RecordsStore::LoadSkillBlock(const std::string& skill, HighscoreTable& table) {
  Guard g(*this);
  MakeWorkingCopy();
  const std::string text = ReadWorkingCopy().value_or("");
  DeleteFile(workingPath_);
  return records::ParseSkillBlock(text, skill, table);
}

void RecordsStore::SaveSkillBlock(const std::string& skill, const HighscoreTable& table) {
  Guard g(*this);
  MakeWorkingCopy();
  const std::string text = ReadWorkingCopy().value_or("");
  WriteWorkingCopy(records::RewriteSkillBlock(text, skill, table));
  StoreWorkingCopy();
}

void RecordsStore::ShowWelcome() {
  platform_.ui.MessageBox(kWelcomeText, kWelcomeCaption, MsgIcon::Stop, MsgButtons::Ok);
}

void RecordsStore::ResetCorruptRecords() {
  platform_.ui.MessageBox(kCorruptText, kRecordsErrorCaption, MsgIcon::Stop, MsgButtons::Ok);
  WriteFreshRecords();
}

void RecordsStore::FailHighscores() {
  platform_.ui.MessageBox(kCannotLoadHighscoresText, kRecordsErrorCaption, MsgIcon::Stop,
                          MsgButtons::Ok);
  platform_.system.Exit(1);
  std::abort();  // Exit does not come back
}

void RecordsStore::FailSavedGame() {
  platform_.ui.MessageBox(kCannotLoadSavedGameText, kRecordsErrorCaption, MsgIcon::Stop,
                          MsgButtons::Ok);
  platform_.system.Exit(1);
  std::abort();  // Exit does not come back
}

}  // namespace gv
