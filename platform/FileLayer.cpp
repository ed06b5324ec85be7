// Reading and replacing files safely: no FIFO, device, link or huge file can hang, crash or fool a
// program, and no replace leaves less than the old file or the new one.
#include "platform/FileLayer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace gv {

int FileCalls::Open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags, mode);
}
ssize_t FileCalls::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t FileCalls::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileCalls::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileCalls::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileCalls::Fsync(int fd) { return ::fsync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}
int FileCalls::Unlink(const std::string& path) { return ::unlink(path.c_str()); }
int FileCalls::Stat(const std::string& path, struct stat* st) { return ::stat(path.c_str(), st); }
int FileCalls::Lstat(const std::string& path, struct stat* st) { return ::lstat(path.c_str(), st); }
int FileCalls::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileCalls::Access(const std::string& path, int mode) {
  return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS);
}
int FileCalls::Readlink(const std::string& path, std::string& target) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) return -1;
    if (static_cast<size_t>(n) < buffer.size()) {
      target.assign(buffer.data(), static_cast<size_t>(n));
      return 0;
    }
    buffer.resize(buffer.size() * 2);
  }
}

FileCalls& FileCalls::System() {
  static FileCalls calls;
  return calls;
}

namespace {

const char kNotRegular[] = "Not a regular file";

// The reason for something other than a regular file at a name.
std::string NotRegularReason(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : kNotRegular;
}

FileRead Failed(ReadOutcome outcome, int error) {
  FileRead read;
  read.outcome = outcome;
  read.error = error;
  return read;
}

FileWrite WriteFailed(int error, std::string reason = {}) {
  FileWrite write;
  write.error = error;
  write.reason = reason.empty() ? std::strerror(error) : std::move(reason);
  return write;
}

// A short name of our own for the new file, so that the file's own name can be as long as the file
// system allows. Hidden, so that a crash in between leaves nothing in the player's listings.
std::string TemporaryName(const std::string& folder, unsigned attempt) {
  static unsigned counter = 0;
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) * 2654435761ULL +
                           static_cast<unsigned long long>(::getpid()) * 40503ULL +
                           (++counter + attempt) * 97ULL;
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".gv";
  for (int i = 0; i < 6; ++i) {
    name.push_back(kDigits[mix % 36]);
    mix /= 36;
  }
  return folder == "." ? name : folder + "/" + name;
}

// Makes a new file beside the final name, never through a link, never over anything.
int MakeTemporary(const std::string& folder, mode_t mode, std::string& made, FileCalls& calls) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    made = TemporaryName(folder, attempt);
    const int fd =
        calls.Open(made, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(FileCalls& calls, int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = calls.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The folder's entry reaches the disk with the file (best effort: some file systems refuse).
void SyncFolder(const std::string& folder, FileCalls& calls) {
  const int dir = calls.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (dir < 0) return;
  calls.Fsync(dir);
  calls.Close(dir);
}

struct Original {
  bool exists = false;
  struct stat st {};
};

// Fills a new file beside `target`, gives it the old file's mode (and owner and group where the
// system lets us), flushes it and renames it over `target`. `folderReason` tells the reason when
// the folder does not let the new file be made.
FileWrite WriteBeside(const std::string& target, const std::string& bytes, const Original& old,
                      mode_t newMode, bool explainFolder, FileCalls& calls) {
  const std::string folder = FolderOf(target);
  std::string temp;
  const int fd = MakeTemporary(folder, old.exists ? S_IRUSR | S_IWUSR : newMode, temp, calls);
  if (fd < 0) {
    const int error = errno;
    if (!explainFolder) return WriteFailed(error);
    return WriteFailed(error, std::string("The file itself may be written, but its folder does not "
                                          "let a new file be made beside it: ") +
                                  std::strerror(error));
  }
  auto fail = [&](int error) {
    calls.Close(fd);
    calls.Unlink(temp);
    return WriteFailed(error);
  };
  if (old.exists) {
    // Owner and group first: changing them clears the set-id bits the mode then puts back.
    if (calls.Fchown(fd, old.st.st_uid, old.st.st_gid) != 0)
      calls.Fchown(fd, static_cast<uid_t>(-1), old.st.st_gid);
    if (calls.Fchmod(fd, old.st.st_mode & 07777) != 0) return fail(errno);
  }
  if (!WriteAll(calls, fd, bytes)) return fail(errno);
  if (calls.Fsync(fd) != 0) return fail(errno);
  if (calls.Close(fd) != 0) {
    const int error = errno;
    calls.Unlink(temp);
    return WriteFailed(error);
  }
  if (calls.Rename(temp, target) != 0) {
    const int error = errno;
    calls.Unlink(temp);
    return WriteFailed(error);
  }
  SyncFolder(folder, calls);
  FileWrite done;
  done.ok = true;
  return done;
}

}  // namespace

std::string FileRead::Reason() const {
  switch (outcome) {
    case ReadOutcome::Ok:
      return {};
    case ReadOutcome::Missing:
      return std::strerror(error ? error : ENOENT);
    case ReadOutcome::NotRegular:
      return error == EISDIR ? std::strerror(EISDIR) : kNotRegular;
    case ReadOutcome::TooLarge:
      return std::strerror(EFBIG);
    case ReadOutcome::Unreadable:
      return std::strerror(error ? error : EIO);
  }
  return {};
}

int LockWithin(int fd, int patienceMs) {
  struct timespec start {};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long waited =
        (now.tv_sec - start.tv_sec) * 1000LL + (now.tv_nsec - start.tv_nsec) / 1000000LL;
    if (waited >= patienceMs) return EWOULDBLOCK;
    const struct timespec pause { 0, 10 * 1000 * 1000 };
    nanosleep(&pause, nullptr);
  }
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

FileRead ReadFileCapped(const std::string& path, size_t cap, FileCalls& calls) {
  // Looking first leaves devices and FIFOs unopened.
  struct stat st {};
  if (calls.Stat(path, &st) != 0)
    return Failed(
        errno == ENOENT || errno == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Unreadable,
        errno);
  if (!S_ISREG(st.st_mode))
    return Failed(ReadOutcome::NotRegular, S_ISDIR(st.st_mode) ? EISDIR : 0);
  if (static_cast<unsigned long long>(st.st_size) > cap)
    return Failed(ReadOutcome::TooLarge, EFBIG);

  const int fd = calls.Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0)
    return Failed(errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Unreadable, errno);
  FileRead read;
  read.outcome = ReadOutcome::Ok;
  if (calls.Fstat(fd, &st) != 0) {
    read = Failed(ReadOutcome::Unreadable, errno);
  } else if (!S_ISREG(st.st_mode)) {
    read = Failed(ReadOutcome::NotRegular, S_ISDIR(st.st_mode) ? EISDIR : 0);
  } else if (static_cast<unsigned long long>(st.st_size) > cap) {
    read = Failed(ReadOutcome::TooLarge, EFBIG);
  } else {
    // One byte past the cap, so that a file that grew since the look is caught too.
    read.bytes.resize(static_cast<size_t>(st.st_size) < cap ? static_cast<size_t>(st.st_size) + 1
                                                            : cap + 1);
    size_t got = 0;
    for (;;) {
      if (got == read.bytes.size()) {
        if (got > cap) break;
        read.bytes.resize(std::min(cap + 1, got * 2 + 1));
      }
      const ssize_t n = calls.Read(fd, read.bytes.data() + got, read.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        read = Failed(ReadOutcome::Unreadable, errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<size_t>(n);
    }
    if (read.Ok()) {
      read.bytes.resize(got);
      if (got > cap) read = Failed(ReadOutcome::TooLarge, EFBIG);
    }
  }
  calls.Close(fd);
  return read;
}

std::string FollowLinks(const std::string& path, FileCalls& calls) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (calls.Lstat(at, &st) != 0) return errno == ENOENT ? at : std::string();
    if (!S_ISLNK(st.st_mode)) return at;
    std::string target;
    if (calls.Readlink(at, target) != 0) return {};
    if (target.empty()) {
      errno = ENOENT;
      return {};
    }
    if (target[0] == '/' || at.find('/') == std::string::npos)
      at = target;
    else
      at = FolderOf(at) + "/" + target;
  }
  errno = ELOOP;
  return {};
}

FileWrite ReplaceDocument(const std::string& path, const std::string& bytes, FileCalls& calls) {
  const std::string target = FollowLinks(path, calls);
  if (target.empty()) return WriteFailed(errno ? errno : ELOOP);
  Original old;
  if (calls.Lstat(target, &old.st) == 0) {
    old.exists = true;
    if (!S_ISREG(old.st.st_mode))
      return WriteFailed(S_ISDIR(old.st.st_mode) ? EISDIR : 0, NotRegularReason(old.st));
    // The user may not write the file: it stays as it is, as the shell would leave it.
    if (calls.Access(target, W_OK) != 0) return WriteFailed(errno);
  } else if (errno != ENOENT) {
    return WriteFailed(errno);
  }
  return WriteBeside(target, bytes, old, 0666, old.exists, calls);
}

bool IsUnfinishedReplace(const std::string& name) {
  if (name.size() != 9 || name.compare(0, 3, ".gv") != 0) return false;
  for (size_t i = 3; i < name.size(); ++i)
    if (!std::islower(static_cast<unsigned char>(name[i])) &&
        !std::isdigit(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

void RemoveUnfinishedReplaces(const std::string& folder, int minAgeSeconds, FileCalls& calls) {
  const time_t now = ::time(nullptr);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    struct stat st {};
    if (IsUnfinishedReplace(name) && calls.Lstat(it->path().string(), &st) == 0 &&
        S_ISREG(st.st_mode) && now - st.st_mtime >= minAgeSeconds)
      calls.Unlink(it->path().string());
  }
}

FileWrite ReplaceOwned(const std::string& path, const std::string& bytes, mode_t mode,
                       FileCalls& calls) {
  RemoveUnfinishedReplaces(FolderOf(path), kStaleReplaceSeconds, calls);
  Original old;
  struct stat st {};
  if (calls.Lstat(path, &st) == 0 && S_ISREG(st.st_mode)) {
    old.exists = true;
    old.st = st;
  }
  return WriteBeside(path, bytes, old, mode, false, calls);
}

LockFile OpenLockFile(const std::string& path, FileCalls& calls) {
  LockFile lock;
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat st {};
    if (calls.Lstat(path, &st) == 0) {
      if (S_ISLNK(st.st_mode)) {
        calls.Unlink(path);
        continue;
      }
      if (!S_ISREG(st.st_mode)) {
        lock.error = S_ISDIR(st.st_mode) ? EISDIR : 0;
        lock.reason = NotRegularReason(st);
        return lock;
      }
    }
    const int fd =
        calls.Open(path, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
      lock.error = errno;
      lock.reason = std::strerror(errno);
      if (errno == ELOOP) {
        calls.Unlink(path);
        continue;
      }
      return lock;
    }
    // Something else may have taken the name between the look and the open.
    if (calls.Fstat(fd, &st) != 0) {
      lock.error = errno;
      lock.reason = std::strerror(errno);
      calls.Close(fd);
      return lock;
    }
    if (!S_ISREG(st.st_mode)) {
      lock.error = S_ISDIR(st.st_mode) ? EISDIR : 0;
      lock.reason = NotRegularReason(st);
      calls.Close(fd);
      return lock;
    }
    lock.fd = fd;
    lock.error = 0;
    lock.reason.clear();
    return lock;
  }
  return lock;
}

}  // namespace gv
