// Deleting the records: only a records file that is there, only when no game is busy with it.
#include "nuke/NukeRecords.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace nuke {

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
  const int lock = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  NukeResult result{NukeResult::Deleted};
  if (unlinkFile(records.c_str()) != 0) result = {NukeResult::NotDeleted, errno};
  if (lock >= 0) ::close(lock);
  return result;
}

}  // namespace nuke
