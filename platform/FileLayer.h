// The one way every program reads and replaces its files. Reading takes only a regular file (after
// links), never blocks on a FIFO or a device, and stops at a size the caller names. Replacing
// writes a new file beside the old one, flushes it and renames it over, so the old file stays whole
// until the new one is; it comes in two kinds:
//  - a document the user opened (a level in the editor): written beside the real file (the target
//    of a link, so the link stays), with the old file's mode; refused, touching nothing, when the
//    user may not write the file or it is not a regular file;
//  - a file the game owns (the news, the settings, the records): never followed through a link,
//    never opened in a way that can block; whatever stands at the name is replaced.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace gv {

// The few system calls the layer makes, behind one small interface: programs use the system's
// own, tests hand in calls that fail where they want them to (a full disk, a file the user may not
// write), which no permission trick could do for a test running as root.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  // Each is the system call of the same name: -1 with errno set on failure.
  virtual int Open(const std::string& path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* buffer, size_t size);
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Fstat(int fd, struct stat* st);
  virtual int Fchmod(int fd, mode_t mode);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  virtual int Unlink(const std::string& path);
  virtual int Stat(const std::string& path, struct stat* st);
  virtual int Lstat(const std::string& path, struct stat* st);
  virtual int Fchown(int fd, uid_t owner, gid_t group);
  // access(2) with the effective ids: may this user read (R_OK) or write (W_OK) the file?
  virtual int Access(const std::string& path, int mode);
  // readlink(2) into `target`.
  virtual int Readlink(const std::string& path, std::string& target);

  // The system's calls, as the programs make them.
  static FileCalls& System();
};

// What a read found.
enum class ReadOutcome {
  Ok,
  Missing,     // nothing at the name, or a link that leads nowhere
  NotRegular,  // a folder, a FIFO, a device, a socket
  TooLarge,    // more bytes than the caller's cap
  Unreadable,  // there, but the system refused (permissions, an I/O error)
};

struct FileRead {
  ReadOutcome outcome = ReadOutcome::Missing;
  std::string bytes;  // the raw bytes, when Ok
  int error = 0;      // the errno behind the outcome, when there is one
  bool Ok() const { return outcome == ReadOutcome::Ok; }
  // Why it failed, in the system's words ("No such file or directory", "Is a directory",
  // "Not a regular file", "File too large", "Permission denied").
  std::string Reason() const;
};

// Reads the whole file at `path` (links followed) of at most `cap` bytes. Devices and FIFOs are
// never opened for reading in a way that waits; the open file is checked again, in case something
// else took the name in between, and a file that grew past the cap since the look is caught too.
FileRead ReadFileCapped(const std::string& path, size_t cap,
                        FileCalls& calls = FileCalls::System());

// How a replace went. `reason` is a full sentence-part for the user's message box.
struct FileWrite {
  bool ok = false;
  int error = 0;       // the errno, when a system call failed
  std::string reason;  // empty when ok
};

// The file a path names once its links are followed (the name itself when it is no link, the
// link's final target when it is, even one that does not exist yet). Empty with errno set when the
// links go round in a loop or cannot be read.
std::string FollowLinks(const std::string& path, FileCalls& calls = FileCalls::System());

// Saves a document the user opened: `bytes` go to a new file beside the real file at `path` (links
// followed), which is flushed and renamed over it; the old file's mode, owner and group are kept
// where the system allows. A new file gets 0666 less the umask. Refused, with nothing touched,
// when the file exists but the user may not write it, or is not a regular file. The temporary file
// has a short name of its own, so any name the file system accepts can be saved.
FileWrite ReplaceDocument(const std::string& path, const std::string& bytes,
                          FileCalls& calls = FileCalls::System());

// Replaces a file the game owns: a fresh regular file is made beside `path` (no link followed),
// filled, flushed and renamed over whatever stands at the name (a file, a link, a FIFO). It gets
// the permissions of the regular file it replaces, else `mode` (less the umask). New files that
// earlier replaces left in that folder when their program ended in between go first (see
// RemoveUnfinishedReplaces, with kStaleReplaceSeconds).
FileWrite ReplaceOwned(const std::string& path, const std::string& bytes, mode_t mode = 0666,
                       FileCalls& calls = FileCalls::System());

// A new file that a replace has not renamed into place for this long is left over from a program
// that ended in between (killed, a power cut): a replace takes a moment.
inline constexpr int kStaleReplaceSeconds = 60;
// Whether `name` is one the layer gives a new file beside the one it replaces: ".gv" and six
// small letters or digits.
bool IsUnfinishedReplace(const std::string& name);
// Removes, in `folder`, the new files of replaces that never finished: regular files under such a
// name (nothing is followed through a link, a folder stays), last changed at least `minAgeSeconds`
// ago, so that another program replacing a file there right now keeps its own. 0 takes every one,
// for a caller whose lock keeps every other writer out.
void RemoveUnfinishedReplaces(const std::string& folder, int minAgeSeconds,
                              FileCalls& calls = FileCalls::System());

// Opens (making it when missing) a lock file for flock: for reading only, so that every player of a
// shared folder can lock it, without blocking and without following a link (a link there is
// removed and a fresh file made). A FIFO, a device or a folder at the name is refused: `fd` is -1
// and `reason` says why.
struct LockFile {
  int fd = -1;
  int error = 0;
  std::string reason;
};
LockFile OpenLockFile(const std::string& path, FileCalls& calls = FileCalls::System());

// How long a program waits for a lock that another holds before it gives up: a game stopped in
// the middle of a records change (Ctrl-Z, a debugger) must never freeze the others.
inline constexpr int kLockPatienceMs = 2000;
// Takes the exclusive lock on `fd` (flock), trying without blocking for up to `patienceMs`.
// 0 when it is held, else the errno: EWOULDBLOCK when another held it all that time.
int LockWithin(int fd, int patienceMs = kLockPatienceMs);

// The folder a path lies in ("." for a bare name), and the name without its folder.
std::string FolderOf(const std::string& path);

}  // namespace gv
