// Odd things a player may leave where a program expects a file (a FIFO, a device, links anywhere,
// a folder, a huge file, a file the user may not read or write), made in a throw-away folder, and
// the file calls that refuse what an ordinary user would be refused (the tests run as root).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/FileLayer.h"
#include "platform/TextFile.h"

namespace gv::test {

// The system's calls, with the permission faults an ordinary user would meet put in where a test
// wants them.
class Refusing : public FileCalls {
 public:
  std::set<std::string> readOnly;       // the user may not write these files
  std::set<std::string> unreadable;     // nor read these
  std::set<std::string> lockedFolders;  // nor make new files in these folders
  int failWrite = 0;                    // every write fails with this errno

  int Access(const std::string& path, int mode) override {
    if ((mode & W_OK) && readOnly.count(path)) return Fail(EACCES);
    return FileCalls::Access(path, mode);
  }
  int Open(const std::string& path, int flags, mode_t mode) override {
    if ((flags & O_ACCMODE) == O_RDONLY && !(flags & O_CREAT) && unreadable.count(path))
      return Fail(EACCES);
    if ((flags & O_CREAT) && lockedFolders.count(FolderOf(path))) return Fail(EACCES);
    return FileCalls::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, size_t size) override {
    if (failWrite) return Fail(failWrite);
    return FileCalls::Write(fd, data, size);
  }

 private:
  static int Fail(int error) {
    errno = error;
    return -1;
  }
};

enum class Odd {
  Regular,       // a file holding `regularBytes`
  Nothing,       // nothing at the name
  Fifo,          // a named pipe nobody writes into
  LinkToZero,    // a link to a /dev/zero (a node of its own, never the system's)
  LinkOutside,   // a link to a file outside the folder
  RelativeLink,  // a relative link, through a second one, to a file beside it
  Folder,        // a directory
  CapPlusOne,    // a file of the reader's cap and one byte
  Sparse1G,      // a 1 GB sparse file
  Dangling,      // a link to a file that does not exist
  Device,        // a character device (a copy of /dev/null), made with mknod
  Forbidden,     // a regular file the user may neither read nor write
};

inline const char* OddName(Odd odd) {
  switch (odd) {
    case Odd::Regular:
      return "a regular file";
    case Odd::Nothing:
      return "nothing";
    case Odd::Fifo:
      return "a FIFO";
    case Odd::LinkToZero:
      return "a link to /dev/zero";
    case Odd::LinkOutside:
      return "a link to a file outside the folder";
    case Odd::RelativeLink:
      return "a relative link to a file beside it";
    case Odd::Folder:
      return "a folder";
    case Odd::CapPlusOne:
      return "a file of the cap and one byte";
    case Odd::Sparse1G:
      return "a 1 GB sparse file";
    case Odd::Dangling:
      return "a dangling link";
    case Odd::Device:
      return "a device node";
    case Odd::Forbidden:
      return "a file the user may neither read nor write";
  }
  return "?";
}

// A throw-away folder `root` with the game's folder in it and a file elsewhere that links point
// at; what is made is removed with the folder.
class OddPlace {
 public:
  OddPlace() {
    char pattern[] = "/tmp/gv_odd_XXXXXX";
    root = mkdtemp(pattern);
    folder = root + "/game";
    outside = root + "/elsewhere/mine.txt";
    Reset();
  }
  ~OddPlace() { std::filesystem::remove_all(root); }
  OddPlace(const OddPlace&) = delete;
  OddPlace& operator=(const OddPlace&) = delete;

  // An empty game folder again, the file outside as it was, no faults.
  void Reset() {
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(root + "/elsewhere");
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(std::filesystem::path(outside).parent_path());
    EXPECT_TRUE(WriteBinaryFile(outside, outsideBytes));
    calls = Refusing();
  }

  // Puts `odd` at `at`; `cap` is the reader's size cap.
  void Make(Odd odd, const std::string& at, size_t cap) {
    switch (odd) {
      case Odd::Regular:
        EXPECT_TRUE(WriteBinaryFile(at, regularBytes));
        break;
      case Odd::Nothing:
        break;
      case Odd::Fifo:
        EXPECT_EQ(::mkfifo(at.c_str(), 0644), 0);
        break;
      case Odd::LinkToZero: {
        // A node of its own with /dev/zero's numbers: a program that wrongly writes through the
        // link replaces this one, never the system's.
        const std::string zero = root + "/elsewhere/zero";
        EXPECT_EQ(::mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
        Link(zero, at);
        break;
      }
      case Odd::LinkOutside:
        Link(outside, at);
        break;
      case Odd::RelativeLink: {
        const std::string dir = FolderOf(at);
        EXPECT_TRUE(WriteBinaryFile(dir + "/real.file", regularBytes));
        std::filesystem::create_directories(dir + "/sub");
        Link("../real.file", dir + "/sub/rel.file");
        Link("sub/rel.file", at);
        break;
      }
      case Odd::Folder:
        std::filesystem::create_directory(at);
        break;
      case Odd::CapPlusOne:
        EXPECT_TRUE(WriteBinaryFile(at, std::string(cap + 1, 'x')));
        break;
      case Odd::Sparse1G: {
        const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::ftruncate(fd, 1LL << 30), 0);
        ::close(fd);
        break;
      }
      case Odd::Dangling:
        Link(root + "/elsewhere/gone.txt", at);
        break;
      case Odd::Device:
        EXPECT_EQ(::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        break;
      case Odd::Forbidden:
        EXPECT_TRUE(WriteBinaryFile(at, regularBytes));
        ::chmod(at.c_str(), 0444);
        calls.readOnly.insert(at);
        calls.unreadable.insert(at);
        break;
    }
  }

  // What lies at a name, without following it: "file:<bytes>", "link", "fifo", "dir", "device",
  // "none".
  static std::string At(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "none";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISDIR(st.st_mode)) return "dir";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "device";
    if (st.st_size > 4096) return "file:<big>";
    return "file:" + ReadBinaryFile(path).value_or("?");
  }

  std::string root, folder, outside;
  std::string regularBytes = "old bytes";
  std::string outsideBytes = "outside bytes";
  Refusing calls;

 private:
  static void Link(const std::string& to, const std::string& at) {
    EXPECT_EQ(::symlink(to.c_str(), at.c_str()), 0) << at;
  }
};

inline const std::vector<Odd>& EveryOdd() {
  static const std::vector<Odd> all = {Odd::Regular,    Odd::Nothing,     Odd::Fifo,
                                       Odd::LinkToZero, Odd::LinkOutside, Odd::RelativeLink,
                                       Odd::Folder,     Odd::CapPlusOne,  Odd::Sparse1G,
                                       Odd::Dangling,   Odd::Device,      Odd::Forbidden};
  return all;
}

}  // namespace gv::test
