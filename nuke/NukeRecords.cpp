// Deleting the records: only a records file that is there, only when no game is busy with it.
#include "nuke/NukeRecords.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nuke {

namespace {

NukeResult Refused(const std::string& file, int error) {
  return {NukeResult::NotDeleted, error, file, std::strerror(error)};
}

}  // namespace

NukeResult NukeRecords(const std::string& folder, int (*unlinkFile)(const char*)) {
  if (!unlinkFile) unlinkFile = ::unlink;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const std::string records = prefix + kRecordsFile;
  const std::string lockPath = prefix + kRecordsLock;
  // Only a file that can be read counts as records; opening never waits (a pipe in its place).
  const int fd = ::open(records.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {NukeResult::NotFound};
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) return {NukeResult::NotFound};
  // A game that is rewriting its records right now finishes first; no lock file, no game running.
  // The lock is never opened in a way that waits for a writer, and anything but a file at its name
  // (a directory, a named pipe, a link) stops the nuking: it would not keep a game out.
  const int lock = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (lock < 0 && errno != ENOENT) return Refused(lockPath, errno);
  if (lock >= 0) {
    struct stat lockStat {};
    if (::fstat(lock, &lockStat) != 0) {
      const int error = errno;
      ::close(lock);
      return Refused(lockPath, error);
    }
    if (!S_ISREG(lockStat.st_mode)) {
      ::close(lock);
      if (S_ISDIR(lockStat.st_mode)) return Refused(lockPath, EISDIR);
      return {NukeResult::NotDeleted, 0, lockPath, "not a regular file"};
    }
    while (::flock(lock, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(lock);
      return Refused(lockPath, error);
    }
  }
  NukeResult result{NukeResult::Deleted};
  if (unlinkFile(records.c_str()) != 0) result = Refused(records, errno);
  if (lock >= 0) ::close(lock);
  return result;
}

}  // namespace nuke
