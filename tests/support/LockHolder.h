// A second process that holds a lock file's lock, as another game busy with its records (or one
// stopped in the middle) would.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace gv::test {

class LockHolder {
 public:
  // Takes the lock on `path` (making the file when missing) in a child process, and keeps it until
  // Release() or, with `forMs` >= 0, until that many milliseconds have passed.
  explicit LockHolder(const std::string& path, int forMs = -1) {
    int ready[2], stop[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(stop) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(stop[1]);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      if (::write(ready[1], "x", 1) != 1) ::_exit(1);
      // Until the parent lets go (its end closes) or the time is up.
      pollfd wait{};
      wait.fd = stop[0];
      wait.events = POLLIN;
      ::poll(&wait, 1, forMs);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    stop_ = stop[1];
    char c = 0;
    holding_ = child_ > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool Holding() const { return holding_; }
  // Lets the lock go and waits for the child to end.
  void Release() {
    if (stop_ >= 0) ::close(stop_);
    stop_ = -1;
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
    child_ = -1;
    holding_ = false;
  }

 private:
  pid_t child_ = -1;
  int stop_ = -1;
  bool holding_ = false;
};

}  // namespace gv::test
