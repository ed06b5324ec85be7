// The few file calls the records make, behind one small interface: the game uses the system's own,
// and the tests hand in a disk that fails where they want it to (a full disk, a read error), which
// no permission trick could do for a test running as root.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace gv {

class RecordsDisk {
 public:
  virtual ~RecordsDisk() = default;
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

  // The system's calls, as the game makes them.
  static RecordsDisk& System();
};

}  // namespace gv
