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

// ---- The system's file calls ----

int RecordsDisk::Open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags, mode);
}
ssize_t RecordsDisk::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t RecordsDisk::Write(int fd, const void* data, size_t size) {
  return ::write(fd, data, size);
}
int RecordsDisk::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int RecordsDisk::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int RecordsDisk::Fsync(int fd) { return ::fsync(fd); }
int RecordsDisk::Close(int fd) { return ::close(fd); }
int RecordsDisk::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}
int RecordsDisk::Unlink(const std::string& path) { return ::unlink(path.c_str()); }

RecordsDisk& RecordsDisk::System() {
  static RecordsDisk disk;
  return disk;
}

namespace {

constexpr const char* kNewRecordsSuffix = ".new";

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
  newPath_ = recordsPath_ + kNewRecordsSuffix;
  lockPath_ = folder + NativePath(kRecordsLockPath);
  const auto slash = recordsPath_.rfind('/');
  folderPath_ = slash == std::string::npos ? "." : recordsPath_.substr(0, slash);
  // A records file made for the first time gets the mode any new file of the user would get.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  newFileMode_ = 0666 & ~mask;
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
  for (int attempt = 0; attempt < 2 && lockFd_ < 0; ++attempt) {
    lockFd_ = disk_->Open(lockPath_, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    // A link in the way is removed itself (never what it points to) and the lock made afresh.
    if (lockFd_ < 0 && errno == ELOOP) disk_->Unlink(lockPath_);
  }
  if (lockFd_ < 0) return FailErrno(lockPath_, errno, Fault::Lock);
  struct stat st {};
  std::string problem;
  if (disk_->Fstat(lockFd_, &st) != 0)
    problem = std::strerror(errno);
  else if (!S_ISREG(st.st_mode))
    problem = "not a regular file";
  else {
    while (::flock(lockFd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      problem = std::strerror(errno);
      break;
    }
  }
  if (problem.empty()) return true;
  disk_->Close(lockFd_);
  lockFd_ = -1;
  return Fail(lockPath_, problem, Fault::Lock);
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
      heading = kind == Fault::Lock               ? "Cannot lock the records!"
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

bool RecordsStore::WriteFresh(const std::string& path, const std::string& bytes, bool durable,
                              mode_t finalMode, struct stat* made) {
  // Whatever stands at the path goes first: a stale file of an earlier run, a link (removed
  // itself, never the file it points to). A directory cannot be removed this way and stops us.
  if (disk_->Unlink(path) != 0 && errno != ENOENT) return FailErrno(path, errno);
  const int fd =
      disk_->Open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return FailErrno(path, errno);
  bool ok = WriteAll(*disk_, fd, bytes);
  int error = errno;
  if (ok && finalMode != (S_IRUSR | S_IWUSR) && disk_->Fchmod(fd, finalMode) != 0) {
    ok = false;
    error = errno;
  }
  if (ok && durable && disk_->Fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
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

namespace {

// What stands at the records' name: a regular file (its descriptor, open), nothing (-1, errno
// ENOENT), or something that cannot be read (-1, `problem` says why).
int OpenRecords(RecordsDisk& disk, const std::string& path, std::string& problem) {
  const int fd = disk.Open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) {
    const int error = errno;
    // A folder on the way that is a file is no records either.
    if (error != ENOENT && error != ENOTDIR) problem = std::strerror(error);
    errno = error;
    return -1;
  }
  struct stat st {};
  if (disk.Fstat(fd, &st) != 0)
    problem = std::strerror(errno);
  else if (S_ISDIR(st.st_mode))
    problem = std::strerror(EISDIR);
  else if (!S_ISREG(st.st_mode))
    problem = "not a regular file";
  if (problem.empty()) return fd;
  disk.Close(fd);
  return -1;
}

}  // namespace

RecordsRead RecordsStore::FindRecords() {
  Guard g(*this);
  if (!locked_) return RecordsRead::Failed;
  std::string problem;
  const int fd = OpenRecords(*disk_, recordsPath_, problem);
  if (fd >= 0) {
    disk_->Close(fd);
    return RecordsRead::Read;
  }
  if (problem.empty()) return RecordsRead::Missing;
  Fail(recordsPath_, problem, Fault::Read);
  return RecordsRead::Failed;
}

bool RecordsStore::MakeWorkingCopy() {
  Guard g(*this);
  haveCopy_ = false;
  recordsFound_ = false;
  if (!locked_) return false;
  std::string stored;
  // Without a records file the working copy is empty; anything that is there is read or stops us,
  // so that records which could not be read are never taken for none and replaced.
  std::string problem;
  const int fd = OpenRecords(*disk_, recordsPath_, problem);
  if (fd >= 0) {
    const bool read = ReadAll(*disk_, fd, stored);
    const int error = errno;
    disk_->Close(fd);
    if (!read) return FailErrno(recordsPath_, error, Fault::Read);
    recordsFound_ = true;
  } else if (!problem.empty()) {
    return Fail(recordsPath_, problem, Fault::Read);
  }
  return WriteWorkingCopy(recordsFound_ ? records::Unscramble(stored) : std::string());
}

bool RecordsStore::WriteWorkingCopy(const std::string& text) {
  Guard g(*this);
  haveCopy_ = false;
  if (!locked_) return false;
  const std::string bytes = EncodeText(text);
  if (!WriteFresh(workingPath_, bytes, /*durable=*/false, S_IRUSR | S_IWUSR, &copyStat_))
    return false;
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
  // The records file keeps the mode it had; a new one gets the user's usual mode.
  mode_t mode = newFileMode_;
  struct stat st {};
  if (::stat(recordsPath_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 0666;
  const std::string bytes = records::Scramble(*plain, platform_.random);
  bool ok = WriteFresh(newPath_, bytes, /*durable=*/true, mode, nullptr);
  if (ok && disk_->Rename(newPath_, recordsPath_) != 0) {
    FailErrno(recordsPath_, errno);
    disk_->Unlink(newPath_);
    ok = false;
  }
  if (ok) {
    // The rename itself reaches the disk with the folder.
    const int dir = disk_->Open(folderPath_, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
      disk_->Fsync(dir);
      disk_->Close(dir);
    }
  }
  DeleteWorkingCopy();
  return ok;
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
