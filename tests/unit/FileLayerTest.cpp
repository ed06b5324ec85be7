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
#include "support/OddFiles.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

constexpr size_t kCap = 64 * 1024;

using test::Odd;
using test::OddPlace;
using test::Refusing;

class FileLayerTest : public ::testing::Test {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/gv_files_XXXXXX";
    root = mkdtemp(pattern);
    folder = root + "/game";
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(root); }

  static std::string At(const std::string& path) { return OddPlace::At(path); }
  // Files left in the game folder besides the odd one: none after any outcome.
  std::vector<std::string> Leftovers(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename() != name) out.push_back(e.path().filename().string());
    return out;
  }

  std::string root, folder;
  Refusing calls;
};

// One odd thing at the name, and what every operation of the layer must make of it.
struct OddRow {
  Odd odd;
  ReadOutcome read;
  bool readsOld;  // when read is Ok: the old bytes, else the file outside
  // Saving a document there: whether it saved, what the name holds afterwards, whether the file
  // outside got the new bytes.
  bool docSaved;
  std::string docAt;
  bool docWroteOutside;
  // Replacing a game-owned file there: whether it was done, and what the name holds afterwards
  // (the file outside is never touched).
  bool ownedDone;
  std::string ownedAt;
  bool lockOpened;
};

TEST(FileLayerOdd, EveryOperationGivesTheSoundOutcomeForEveryOddFile) {
  const std::string kNew = "new bytes";
  const std::string n = "file:" + kNew;
  using R = ReadOutcome;
  const std::vector<OddRow> rows = {
      {Odd::Regular, R::Ok, true, true, n, false, true, n, true},
      {Odd::Nothing, R::Missing, false, true, n, false, true, n, true},
      {Odd::Fifo, R::NotRegular, false, false, "fifo", false, true, n, false},
      {Odd::LinkToZero, R::NotRegular, false, false, "link", false, true, n, true},
      {Odd::LinkOutside, R::Ok, false, true, "link", true, true, n, true},
      {Odd::RelativeLink, R::Ok, true, true, "link", false, true, n, true},
      {Odd::Folder, R::NotRegular, false, false, "dir", false, false, "dir", false},
      {Odd::CapPlusOne, R::TooLarge, false, true, n, false, true, n, true},
      {Odd::Sparse1G, R::TooLarge, false, true, n, false, true, n, true},
      {Odd::Dangling, R::Missing, false, true, "link", false, true, n, true},
      {Odd::Device, R::NotRegular, false, false, "device", false, true, n, false},
      {Odd::Forbidden, R::Unreadable, false, false, "file:old bytes", false, true, n, true},
  };
  ASSERT_EQ(rows.size(), test::EveryOdd().size());

  OddPlace place;
  const std::string at = place.folder + "/odd.gor";
  const std::string outside = "file:" + place.outsideBytes;
  for (const OddRow& row : rows) {
    SCOPED_TRACE(test::OddName(row.odd));
    auto fresh = [&] {
      place.Reset();
      place.Make(row.odd, at, kCap);
    };

    fresh();
    const FileRead read = ReadFileCapped(at, kCap, place.calls);
    EXPECT_EQ(read.outcome, row.read) << read.Reason();
    if (row.read == ReadOutcome::Ok) {
      EXPECT_EQ(read.bytes, row.readsOld ? place.regularBytes : place.outsideBytes);
    } else {
      EXPECT_FALSE(read.Reason().empty());
      EXPECT_TRUE(read.bytes.empty());
    }

    fresh();
    const FileWrite doc = ReplaceDocument(at, kNew, place.calls);
    EXPECT_EQ(doc.ok, row.docSaved) << doc.reason;
    EXPECT_EQ(doc.reason.empty(), row.docSaved) << doc.reason;
    EXPECT_EQ(OddPlace::At(at), row.docAt) << "the document's name";
    EXPECT_EQ(OddPlace::At(place.outside), row.docWroteOutside ? n : outside) << "the file outside";
    if (row.docSaved) {
      EXPECT_EQ(ReadFileCapped(at, kCap).bytes, kNew) << "read back through the name";
    }

    fresh();
    const FileWrite owned = ReplaceOwned(at, kNew, 0644, place.calls);
    EXPECT_EQ(owned.ok, row.ownedDone) << owned.reason;
    EXPECT_EQ(OddPlace::At(at), row.ownedAt) << "the game's file";
    EXPECT_EQ(OddPlace::At(place.outside), outside) << "the file outside";

    fresh();
    const LockFile lock = OpenLockFile(at, place.calls);
    EXPECT_EQ(lock.fd >= 0, row.lockOpened) << lock.reason;
    if (lock.fd >= 0) {
      EXPECT_EQ(OddPlace::At(at).rfind("file:", 0), 0u) << "a regular lock file";
      ::close(lock.fd);
    } else {
      EXPECT_FALSE(lock.reason.empty());
    }
    EXPECT_EQ(OddPlace::At(place.outside), outside);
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

TEST_F(FileLayerTest, ADocumentKeepsItsModeOwnerAndGroupAndAnyNameTheFileSystemTakesCanBeSaved) {
  const std::string level = folder + "/mine.gor";
  ASSERT_TRUE(WriteBinaryFile(level, "old"));
  // Root may give the file to anyone; an ordinary user running the tests checks the mode alone.
  const bool given = ::chown(level.c_str(), 4321, 8765) == 0;
  ::chmod(level.c_str(), 02640);
  ASSERT_TRUE(ReplaceDocument(level, "new").ok);
  struct stat st {};
  ::stat(level.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
  if (given) {
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
  }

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

// A program that ended while it replaced a file (killed, a power cut) left the new file beside it,
// hidden. The next replace in that folder takes such leftovers away: only regular files of the
// layer's own naming, only ones old enough that no program can still be writing them (another
// game may be replacing the same file right now); a link or a folder of that name stays.
TEST_F(FileLayerTest, AReplaceSweepsTheLeftoversOfUnfinishedOnes) {
  const std::string outside = root + "/elsewhere";
  ASSERT_TRUE(WriteBinaryFile(outside, "not ours"));
  const auto make = [&](const std::string& name, bool old) {
    const std::string at = folder + "/" + name;
    EXPECT_TRUE(WriteBinaryFile(at, "left over"));
    if (old) {
      const struct timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
      EXPECT_EQ(::utimensat(AT_FDCWD, at.c_str(), times, 0), 0);
    }
  };
  make(".gvab12cd", true);
  make(".gv000zzz", true);
  make(".gvfresh1", false);  // another program's, being written now
  make(".gvTooBig", true);   // not a name the layer gives
  make("gvab12cdx", true);
  make(".gvab12cd9", true);
  fs::create_directory(folder + "/.gvfolder");
  fs::create_symlink(outside, folder + "/.gvlink00");
  const struct timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "/.gvlink00").c_str(), old, AT_SYMLINK_NOFOLLOW), 0);

  ASSERT_TRUE(ReplaceOwned(folder + "/news.dat", "news").ok);
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"news.dat", ".gvfresh1", ".gvTooBig", "gvab12cdx",
                                         ".gvab12cd9", ".gvfolder", ".gvlink00"}));
  EXPECT_EQ(At(outside), "file:not ours");
}

}  // namespace
}  // namespace gv
