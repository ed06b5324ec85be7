// The file layer against odd files: whatever stands at a name (a FIFO, a device, a link anywhere,
// a folder, a huge file, a file the user may not write), reading never hangs or reads without
// limit, saving a document writes the file the user meant or refuses touching nothing, and
// replacing a game-owned file puts a fresh regular file at the name and nowhere else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/FileLayer.h"
#include "platform/TextFile.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

constexpr size_t kCap = 64 * 1024;

// The system's calls, with the permission faults an ordinary user would meet put in where a test
// wants them (the tests run as root, which may read and write everything).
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

class FileLayerTest : public ::testing::Test {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/gv_files_XXXXXX";
    root = mkdtemp(pattern);
    folder = root + "/game";
    outside = root + "/elsewhere/mylevel.gor";
    fs::create_directories(folder);
    fs::create_directories(fs::path(outside).parent_path());
    ASSERT_TRUE(WriteBinaryFile(outside, "outside level"));
  }
  void TearDown() override { fs::remove_all(root); }

  // What lies at a name, without following it: "file:<bytes>", "link", "fifo", "dir", "device".
  static std::string At(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "none";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (S_ISDIR(st.st_mode)) return "dir";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "device";
    if (st.st_size > 1024) return "file:<big>";
    return "file:" + ReadBinaryFile(path).value_or("?");
  }
  // Files left in the game folder besides the odd one: none after any outcome.
  std::vector<std::string> Leftovers(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename() != name) out.push_back(e.path().filename().string());
    return out;
  }

  std::string root, folder, outside;
  Refusing calls;
};

// One odd thing at the name, and what every operation of the layer must make of it.
struct OddFile {
  const char* what;
  std::function<void(FileLayerTest&, const std::string& at)> make;
  ReadOutcome read;
  std::string readBytes;  // when read is Ok
  // Saving a document there: what the name holds afterwards, and the file a link led to.
  bool docSaved;
  std::string docAt, docOutside;
  // Replacing a game-owned file there: the name afterwards, and the file outside.
  bool ownedDone;
  std::string ownedAt, ownedOutside;
  bool lockOpened;
};

void Link(const std::string& to, const std::string& at) {
  ASSERT_EQ(::symlink(to.c_str(), at.c_str()), 0);
}

TEST_F(FileLayerTest, EveryOperationGivesTheSoundOutcomeForEveryOddFile) {
  const std::string kOld = "old level";
  const std::string kNew = "new bytes";
  const std::string kOutside = "file:outside level";
  const std::vector<OddFile> rows = {
      {"a regular file",
       [&](FileLayerTest&, const std::string& at) { ASSERT_TRUE(WriteBinaryFile(at, kOld)); },
       ReadOutcome::Ok, kOld, true, "file:" + kNew, kOutside, true, "file:" + kNew, kOutside, true},
      {"nothing", [](FileLayerTest&, const std::string&) {}, ReadOutcome::Missing, "", true,
       "file:" + kNew, kOutside, true, "file:" + kNew, kOutside, true},
      {"a FIFO",
       [](FileLayerTest&, const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
       ReadOutcome::NotRegular, "", false, "fifo", kOutside, true, "file:" + kNew, kOutside, false},
      {"a link to /dev/zero", [](FileLayerTest&, const std::string& at) { Link("/dev/zero", at); },
       ReadOutcome::NotRegular, "", false, "link", kOutside, true, "file:" + kNew, kOutside, true},
      {"a link to a level outside the folder",
       [](FileLayerTest& t, const std::string& at) { Link(t.outside, at); }, ReadOutcome::Ok,
       "outside level", true, "link", "file:" + kNew, true, "file:" + kNew, kOutside, true},
      {"a relative link to a level beside it",
       [&](FileLayerTest& t, const std::string& at) {
         ASSERT_TRUE(WriteBinaryFile(t.folder + "/real.gor", kOld));
         fs::create_directories(t.folder + "/sub");
         Link("../real.gor", t.folder + "/sub/rel.gor");
         Link("sub/rel.gor", at);
       },
       ReadOutcome::Ok, kOld, true, "link", kOutside, true, "file:" + kNew, kOutside, true},
      {"a folder", [](FileLayerTest&, const std::string& at) { fs::create_directory(at); },
       ReadOutcome::NotRegular, "", false, "dir", kOutside, false, "dir", kOutside, false},
      {"a file of the cap and one byte",
       [](FileLayerTest&, const std::string& at) {
         ASSERT_TRUE(WriteBinaryFile(at, std::string(kCap + 1, 'x')));
       },
       ReadOutcome::TooLarge, "", true, "file:" + kNew, kOutside, true, "file:" + kNew, kOutside,
       true},
      {"a 1 GB sparse file",
       [](FileLayerTest&, const std::string& at) {
         const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT, 0644);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::ftruncate(fd, 1LL << 30), 0);
         ::close(fd);
       },
       ReadOutcome::TooLarge, "", true, "file:" + kNew, kOutside, true, "file:" + kNew, kOutside,
       true},
      {"a dangling link",
       [](FileLayerTest& t, const std::string& at) { Link(t.root + "/elsewhere/new.gor", at); },
       ReadOutcome::Missing, "", true, "link", kOutside, true, "file:" + kNew, kOutside, true},
      {"a device node",
       [](FileLayerTest&, const std::string& at) {
         ASSERT_EQ(::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
       },
       ReadOutcome::NotRegular, "", false, "device", kOutside, true, "file:" + kNew, kOutside,
       false},
      {"a file the user may neither read nor write",
       [&](FileLayerTest& t, const std::string& at) {
         ASSERT_TRUE(WriteBinaryFile(at, kOld));
         ::chmod(at.c_str(), 0444);
         t.calls.readOnly.insert(at);
         t.calls.unreadable.insert(at);
       },
       ReadOutcome::Unreadable, "", false, "file:" + kOld, kOutside, true, "file:" + kNew, kOutside,
       true},
  };

  for (const OddFile& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string at = folder + "/odd.gor";
    auto fresh = [&] {
      fs::remove_all(folder);
      fs::create_directories(folder);
      ASSERT_TRUE(WriteBinaryFile(outside, "outside level"));
      calls = Refusing();
      row.make(*this, at);
    };

    fresh();
    const FileRead read = ReadFileCapped(at, kCap, calls);
    EXPECT_EQ(read.outcome, row.read) << read.Reason();
    if (row.read == ReadOutcome::Ok) {
      EXPECT_EQ(read.bytes, row.readBytes);
    } else {
      EXPECT_FALSE(read.Reason().empty());
    }

    fresh();
    const FileWrite doc = ReplaceDocument(at, kNew, calls);
    EXPECT_EQ(doc.ok, row.docSaved) << doc.reason;
    EXPECT_EQ(doc.reason.empty(), row.docSaved) << doc.reason;
    EXPECT_EQ(At(at), row.docAt) << "the document's name";
    EXPECT_EQ(At(outside), row.docOutside) << "the file outside";
    if (row.docSaved) {
      EXPECT_EQ(ReadFileCapped(at, kCap).bytes, kNew) << "read back through the name";
    }

    fresh();
    const FileWrite owned = ReplaceOwned(at, kNew, 0644, calls);
    EXPECT_EQ(owned.ok, row.ownedDone) << owned.reason;
    EXPECT_EQ(At(at), row.ownedAt) << "the game's file";
    EXPECT_EQ(At(outside), row.ownedOutside) << "the file outside";

    fresh();
    const LockFile lock = OpenLockFile(at, calls);
    EXPECT_EQ(lock.fd >= 0, row.lockOpened) << lock.reason;
    if (lock.fd >= 0) {
      EXPECT_EQ(At(at).rfind("file:", 0), 0u) << "a regular lock file";
      ::close(lock.fd);
    } else {
      EXPECT_FALSE(lock.reason.empty());
    }
    EXPECT_EQ(At(outside), kOutside);
  }
}

TEST_F(FileLayerTest, ReasonsNameWhatIsWrong) {
  const std::string dir = folder + "/dir.gor";
  const std::string fifo = folder + "/pipe.gor";
  fs::create_directory(dir);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(ReadFileCapped(dir, kCap).Reason(), "Is a directory");
  EXPECT_EQ(ReadFileCapped(fifo, kCap).Reason(), "Not a regular file");
  EXPECT_EQ(ReadFileCapped(folder + "/none.gor", kCap).Reason(), "No such file or directory");
  EXPECT_EQ(ReplaceDocument(fifo, "x").reason, "Not a regular file");
  EXPECT_EQ(OpenLockFile(fifo).reason, "Not a regular file");
  EXPECT_EQ(OpenLockFile(dir).reason, "Is a directory");
  const std::string ro = folder + "/ro.gor";
  ASSERT_TRUE(WriteBinaryFile(ro, "old"));
  calls.readOnly.insert(ro);
  EXPECT_EQ(ReplaceDocument(ro, "new", calls).reason, "Permission denied");
}

// A file that says it is empty but holds more (as the system's own files under /proc do) is still
// read only up to the cap.
TEST_F(FileLayerTest, AFileThatGrewPastItsSizeStopsAtTheCap) {
  struct stat st {};
  ASSERT_EQ(::stat("/proc/self/mountinfo", &st), 0);
  ASSERT_EQ(st.st_size, 0);
  EXPECT_EQ(ReadFileCapped("/proc/self/mountinfo", 10).outcome, ReadOutcome::TooLarge);
  const FileRead whole = ReadFileCapped("/proc/self/mountinfo", 1 << 20);
  ASSERT_TRUE(whole.Ok());
  EXPECT_GT(whole.bytes.size(), 10u);
}

TEST_F(FileLayerTest, ADocumentKeepsItsModeAndAnyNameTheFileSystemTakesCanBeSaved) {
  const std::string level = folder + "/mine.gor";
  ASSERT_TRUE(WriteBinaryFile(level, "old"));
  ::chmod(level.c_str(), 0640);
  ASSERT_TRUE(ReplaceDocument(level, "new").ok);
  struct stat st {};
  ::stat(level.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  for (size_t length : {249u, 255u}) {
    const std::string name = folder + "/" + std::string(length - 4, 'n') + ".gor";
    ASSERT_TRUE(WriteBinaryFile(name, "old"));
    const FileWrite saved = ReplaceDocument(name, "saved");
    EXPECT_TRUE(saved.ok) << length << ": " << saved.reason;
    EXPECT_EQ(ReadBinaryFile(name).value_or(""), "saved");
  }
}

TEST_F(FileLayerTest, AFolderThatTakesNoNewFileIsSaidClearlyAndNothingIsTouched) {
  const std::string level = folder + "/mine.gor";
  ASSERT_TRUE(WriteBinaryFile(level, "old"));
  calls.lockedFolders.insert(folder);
  const FileWrite saved = ReplaceDocument(level, "new", calls);
  EXPECT_FALSE(saved.ok);
  EXPECT_NE(saved.reason.find("folder"), std::string::npos) << saved.reason;
  EXPECT_NE(saved.reason.find("Permission denied"), std::string::npos) << saved.reason;
  EXPECT_EQ(At(level), "file:old");
}

TEST_F(FileLayerTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const std::string level = folder + "/mine.gor";
  ASSERT_TRUE(WriteBinaryFile(level, "old"));
  calls.failWrite = ENOSPC;
  for (const FileWrite& w :
       {ReplaceDocument(level, "new", calls), ReplaceOwned(level, "new", 0644, calls)}) {
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.reason, std::strerror(ENOSPC));
  }
  EXPECT_EQ(At(level), "file:old");
  EXPECT_TRUE(Leftovers("mine.gor").empty());
}

TEST_F(FileLayerTest, AnOwnedFileKeepsTheModeOfTheFileItReplaces) {
  const std::string news = folder + "/news.dat";
  ASSERT_TRUE(WriteBinaryFile(news, "old"));
  ::chmod(news.c_str(), 0600);
  ASSERT_TRUE(ReplaceOwned(news, "new", 0644).ok);
  struct stat st {};
  ::stat(news.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace gv
