// File access of the records: the working copy, the scrambled records file, the lock, the messages.
#include "game/records/RecordsStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "game/records/RecordsText.h"
#include "platform/TextFile.h"

namespace gv {

namespace {

// The most the records may hold: far more than any number of saved games makes, and a records file
// larger than that is a fault (told, and the file left as it is), never read without end.
constexpr size_t kRecordsCap = 64u << 20;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Reads all of `fd`; false with errno set on a read error.
bool ReadAll(RecordsDisk& disk, int fd, std::string& out) {
  out.clear();
  char buffer[4096];
  for (;;) {
    const ssize_t n = disk.Read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
}

bool WriteAll(RecordsDisk& disk, int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = disk.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

int32_t Incremented(int32_t v) { return v == INT32_MAX ? v : v + 1; }

}  // namespace

RecordsStore::RecordsStore(Platform platform, std::string folder)
    : platform_(platform), disk_(&RecordsDisk::System()) {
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

// Another game on the same folder waits here until this one is done with the working copy. The
// lock file is opened for reading only (so that every player of a shared folder can lock it),
// never through a link and never in a way that waits (a named pipe put there); anything but a
// regular file at its name, or a lock that cannot be taken, refuses the operation: without the
// lock two games would lose each other's updates.
void RecordsStore::Acquire() {
  if (lockDepth_++ > 0) return;
  failure_.clear();
  copyMade_ = false;
  locked_ = Lock();
}

bool RecordsStore::Lock() {
  const gv::LockFile lock = OpenLockFile(lockPath_, *disk_);
  if (lock.fd < 0) return Fail(lockPath_, lock.reason, Fault::Lock);
  // Another game holds the records for a moment; one that holds them for longer (stopped, or
  // something else keeping the lock) is told, and the records are left as they are.
  if (const int error = LockWithin(lock.fd); error != 0) {
    disk_->Close(lock.fd);
    if (error == EWOULDBLOCK)
      return Fail(lockPath_,
                  "held by another game for more than " + std::to_string(kLockPatienceMs / 1000) +
                      " seconds",
                  Fault::Busy);
    return FailErrno(lockPath_, error, Fault::Lock);
  }
  lockFd_ = lock.fd;
  return true;
}

void RecordsStore::Release() {
  if (--lockDepth_ > 0) return;
  if (lockFd_ >= 0) {
    ::flock(lockFd_, LOCK_UN);
    disk_->Close(lockFd_);
    lockFd_ = -1;
  }
  locked_ = false;
  reading_ = false;
  const bool always = !tellHeading_.empty();
  tellHeading_.clear();
  // The lock is free before the box opens, so another game never waits for our player. A fault
  // that stays (a directory in the way) is told once, not at every operation, until the records
  // have worked again.
  if (failure_.empty()) {
    if (copyMade_) lastShown_.clear();
    return;
  }
  const std::string text = std::move(failure_);
  failure_.clear();
  if (failureFault_ == lastShown_ && !always) return;
  lastShown_ = failureFault_;
  platform_.ui.MessageBox(text, kRecordsErrorCaption, MsgIcon::Stop, MsgButtons::Ok);
}

void RecordsStore::TellNextFailure(std::string heading) { tellHeading_ = std::move(heading); }

bool RecordsStore::Fail(const std::string& path, const std::string& reason, Fault kind) {
  if (failure_.empty()) {
    failureFault_ = path + ": " + reason;
    std::string heading = tellHeading_;
    if (heading.empty())
      heading = kind == Fault::Busy               ? "Another game is using the records!"
                : kind == Fault::Lock             ? "Cannot lock the records!"
                : kind == Fault::Read || reading_ ? "Cannot read the records!"
                                                  : "Cannot write the records!";
    failure_ = heading + "\n" + failureFault_ + "\nThe records file " + recordsPath_ +
               " was left as it was.";
  }
  return false;
}

bool RecordsStore::FailErrno(const std::string& path, int error, Fault kind) {
  return Fail(path, std::strerror(error), kind);
}

bool RecordsStore::WriteFresh(const std::string& path, const std::string& bytes,
                              struct stat* made) {
  // Whatever stands at the path goes first: a stale file of an earlier run, a link (removed
  // itself, never the file it points to). A directory cannot be removed this way and stops us.
  if (disk_->Unlink(path) != 0 && errno != ENOENT) return FailErrno(path, errno);
  const int fd =
      disk_->Open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return FailErrno(path, errno);
  bool ok = WriteAll(*disk_, fd, bytes);
  int error = errno;
  if (ok && made && disk_->Fstat(fd, made) != 0) {
    ok = false;
    error = errno;
  }
  if (disk_->Close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    disk_->Unlink(path);
    return FailErrno(path, error);
  }
  return true;
}

// The records' bytes: read whole when a regular file stands at their name (Read), nothing there at
// all (Missing), or something that cannot be read (Failed, the fault noted): a file locked out, a
// directory or a named pipe, a read error, more than the records can hold.
RecordsRead RecordsStore::ReadRecordsFile(std::string& stored) {
  const FileRead read = ReadFileCapped(recordsPath_, kRecordsCap, *disk_);
  if (read.Ok()) {
    stored = read.bytes;
    return RecordsRead::Read;
  }
  if (read.outcome == ReadOutcome::Missing) return RecordsRead::Missing;
  Fail(recordsPath_, read.Reason(), Fault::Read);
  return RecordsRead::Failed;
}

RecordsRead RecordsStore::FindRecords() {
  Guard g(*this);
  if (!locked_) return RecordsRead::Failed;
  std::string stored;
  return ReadRecordsFile(stored);
}

bool RecordsStore::MakeWorkingCopy() {
  Guard g(*this);
  haveCopy_ = false;
  recordsFound_ = false;
  if (!locked_) return false;
  // Without a records file the working copy is empty; anything that is there is read or stops us,
  // so that records which could not be read are never taken for none and replaced.
  std::string stored;
  const RecordsRead found = ReadRecordsFile(stored);
  if (found == RecordsRead::Failed) return false;
  recordsFound_ = found == RecordsRead::Read;
  return WriteWorkingCopy(recordsFound_ ? records::Unscramble(stored) : std::string());
}

bool RecordsStore::WriteWorkingCopy(const std::string& text) {
  Guard g(*this);
  haveCopy_ = false;
  if (!locked_) return false;
  const std::string bytes = EncodeText(text);
  if (!WriteFresh(workingPath_, bytes, &copyStat_)) return false;
  copyBytes_ = bytes;
  haveCopy_ = true;
  copyMade_ = true;
  return true;
}

std::optional<std::string> RecordsStore::ReadWorkingCopy() {
  Guard g(*this);
  if (!locked_) return std::nullopt;
  if (!haveCopy_) {
    Fail(workingPath_, "no working copy was made by this game");
    return std::nullopt;
  }
  const int fd = disk_->Open(workingPath_, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    FailErrno(workingPath_, errno);
    return std::nullopt;
  }
  struct stat st {};
  std::string bytes;
  std::string problem;
  if (disk_->Fstat(fd, &st) != 0 || !ReadAll(*disk_, fd, bytes))
    problem = std::strerror(errno);
  else if (!SameFile(st, copyStat_))
    problem = "replaced by another file since this game wrote it";
  else if (bytes != copyBytes_)
    problem = "does not read back as this game wrote it";
  disk_->Close(fd);
  if (!problem.empty()) {
    Fail(workingPath_, problem);
    return std::nullopt;
  }
  return DecodeText(bytes);
}

bool RecordsStore::StoreWorkingCopy() {
  Guard g(*this);
  const auto plain = ReadWorkingCopy();
  if (!plain) {
    DeleteWorkingCopy();
    return false;
  }
  // A new file beside the records, flushed to the disk and renamed over them, then the folder
  // flushed too: a crash or a power cut leaves the old records or the new ones. The records keep
  // the mode they had; new ones get the user's usual mode.
  RemoveUnfinishedReplaces();
  const FileWrite written =
      ReplaceOwned(recordsPath_, records::Scramble(*plain, platform_.random), 0666, *disk_);
  if (!written.ok) Fail(recordsPath_, written.reason);
  DeleteWorkingCopy();
  return written.ok;
}

// A game that ended while it wrote new records (killed, a power cut) left that unfinished file
// beside them. Nobody else writes there while we hold the lock: every such file is stale, and goes
// before it piles up. Only regular files; nothing is followed.
void RecordsStore::RemoveUnfinishedReplaces() {
  gv::RemoveUnfinishedReplaces(FolderOf(recordsPath_), 0, *disk_);
}

bool RecordsStore::WriteFreshRecords() {
  Guard g(*this);
  return WriteWorkingCopy(records::FreshRecordsText()) && StoreWorkingCopy();
}

bool RecordsStore::WriteFirstUseRecords() {
  return Update([](const std::optional<std::string>& current) -> std::optional<std::string> {
    if (current) return std::nullopt;
    return records::FreshRecordsText();
  });
}

bool RecordsStore::WelcomeWithFirstUseRecords() {
  if (!welcomeFailed_) ShowWelcome();
  welcomeFailed_ = !WriteFirstUseRecords();
  return !welcomeFailed_;
}

void RecordsStore::DeleteWorkingCopy() {
  Guard g(*this);
  haveCopy_ = false;
  // Without the lock the working copy there may be another game's.
  if (locked_) disk_->Unlink(workingPath_);
}

RecordsRead RecordsStore::ReadRecords(std::string& text) {
  Guard g(*this);
  // Only reading: a failure here is told as one.
  if (lockDepth_ == 1) reading_ = true;
  if (!MakeWorkingCopy()) {
    DeleteWorkingCopy();
    return RecordsRead::Failed;
  }
  const auto copy = ReadWorkingCopy();
  DeleteWorkingCopy();
  if (!copy) return RecordsRead::Failed;
  if (!recordsFound_) return RecordsRead::Missing;
  text = *copy;
  return RecordsRead::Read;
}

bool RecordsStore::Update(const Change& change) {
  Guard g(*this);
  if (!MakeWorkingCopy()) {
    DeleteWorkingCopy();
    return false;
  }
  const auto copy = ReadWorkingCopy();
  if (!copy) {
    DeleteWorkingCopy();
    return false;
  }
  const auto next = change(recordsFound_ ? copy : std::nullopt);
  if (!next) {
    DeleteWorkingCopy();
    return true;
  }
  if (!WriteWorkingCopy(*next)) {
    DeleteWorkingCopy();
    return false;
  }
  return StoreWorkingCopy();
}

bool RecordsStore::ReadStatistics(int& singleGames, int& multiGames, std::string& playTimeText,
                                  const std::string& playerName) {
  std::string text;
  if (ReadRecords(text) == RecordsRead::Failed) return false;
  records::Statistics stats{singleGames, multiGames, playTimeText};
  const bool saved = records::ParseStatistics(text, playerName, stats);
  singleGames = stats.singleGames;
  multiGames = stats.multiGames;
  playTimeText = stats.playTimeText;
  return saved;
}

void RecordsStore::SaveGameCounters(int singleGames, int multiGames) {
  Update([&](const std::optional<std::string>& current) -> std::optional<std::string> {
    if (!current) return std::nullopt;
    return records::RewriteGameCounters(*current, singleGames, multiGames);
  });
}

void RecordsStore::CountGame(bool multiplayer, int& singleGames, int& multiGames) {
  records::Statistics stats{singleGames, multiGames, {}};
  bool counted = false;
  Update([&](const std::optional<std::string>& current) -> std::optional<std::string> {
    if (!current) return std::nullopt;
    records::ParseStatistics(*current, {}, stats);
    int32_t& counter = multiplayer ? stats.multiGames : stats.singleGames;
    counter = Incremented(counter);
    counted = true;
    return records::RewriteGameCounters(*current, stats.singleGames, stats.multiGames);
  });
  if (!counted) {
    int32_t& counter = multiplayer ? stats.multiGames : stats.singleGames;
    counter = Incremented(counter);
  }
  singleGames = stats.singleGames;
  multiGames = stats.multiGames;
}

void RecordsStore::AddPlayTime(int hours, int minutes, int seconds) {
  Update([&](const std::optional<std::string>& current) -> std::optional<std::string> {
    if (!current) return std::nullopt;  // no records file: nothing to add to
    return records::AddPlayTimeText(*current, hours, minutes, seconds);
  });
}

SkillBlockLoad RecordsStore::LoadSkillBlock(const std::string& skill, HighscoreTable& table) {
  std::string text;
  // Only records that were read can be damaged: a read or a write that failed is a fault.
  if (ReadRecords(text) != RecordsRead::Read) return SkillBlockLoad::NoRecords;
  return records::ParseSkillBlock(text, skill, table) ? SkillBlockLoad::Loaded
                                                      : SkillBlockLoad::NoHeading;
}

void RecordsStore::SaveSkillBlock(const std::string& skill, const HighscoreTable& table) {
  Update([&](const std::optional<std::string>& current) -> std::optional<std::string> {
    if (!current) return std::nullopt;
    return records::RewriteSkillBlock(*current, skill, table);
  });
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
}

void RecordsStore::FailSavedGame() {
  platform_.ui.MessageBox(kCannotLoadSavedGameText, kRecordsErrorCaption, MsgIcon::Stop,
                          MsgButtons::Ok);
  platform_.system.Exit(1);
}

}  // namespace gv
