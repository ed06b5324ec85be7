// Deleting the records: only a records file that is there, only when no game is busy with it.
#include "nuke/NukeRecords.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace nuke {

namespace {

// Far more than any records hold; a larger file is still a file at the records' name, and goes.
constexpr size_t kRecordsCap = 64u << 20;

NukeResult NotDeleted(const std::string& file, int error, std::string reason = {}) {
  return {NukeResult::NotDeleted, error, file, reason.empty() ? std::strerror(error) : reason};
}

}  // namespace

NukeResult NukeRecords(const std::string& folder, gv::FileCalls& calls) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const std::string records = prefix + kRecordsFile;
  const std::string lockPath = prefix + kRecordsLock;
  // Only a regular file that can be read counts as records; nothing waits on a pipe in its place.
  const gv::FileRead read = gv::ReadFileCapped(records, kRecordsCap, calls);
  if (read.outcome == gv::ReadOutcome::Missing) return {NukeResult::NotFound};
  // Something that is there but cannot be read (a named pipe, a folder, a file locked out) is not
  // taken for records, and is not deleted either: the player is told what stands there.
  if (!read.Ok() && read.outcome != gv::ReadOutcome::TooLarge)
    return {NukeResult::Unreadable, read.error, records, read.Reason()};
  // A game that is rewriting its records right now finishes first; no lock file, no game running.
  // The lock is never opened in a way that waits for a writer, and anything but a file at its name
  // (a directory, a named pipe) stops the nuking: it would not keep a game out.
  int lock = -1;
  struct stat st {};
  if (calls.Lstat(lockPath, &st) == 0 || errno != ENOENT) {
    const gv::LockFile opened = gv::OpenLockFile(lockPath, calls);
    if (opened.fd < 0) return NotDeleted(lockPath, opened.error, opened.reason);
    lock = opened.fd;
    // A game busy with its records is let finish; one that keeps them longer (stopped in the
    // middle, or anything else holding the lock) stops the nuking, and nothing is deleted.
    if (const int error = gv::LockWithin(lock); error != 0) {
      calls.Close(lock);
      if (error == EWOULDBLOCK) return {NukeResult::Busy, error, lockPath, kBusyReason};
      return NotDeleted(lockPath, error);
    }
  }
  NukeResult result{NukeResult::Deleted};
  if (calls.Unlink(records) != 0) result = NotDeleted(records, errno);
  if (lock >= 0) calls.Close(lock);
  return result;
}

}  // namespace nuke
