// Nuke's deleting of the records: only a records file that is there, and never "done" when it is
// still there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "nuke/NukeRecords.h"
#include "support/LockHolder.h"
#include "support/OddFiles.h"

namespace {

namespace fs = std::filesystem;

class NukeFolder : public ::testing::Test {
 protected:
  NukeFolder() {
    std::string pattern = (fs::temp_directory_path() / "gv-nuke-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    fs::create_directories(folder + "/sound/computer");
  }
  ~NukeFolder() override { fs::remove_all(folder); }
  std::string Records() const { return folder + "/sound/computer/null.wav"; }
  std::string Lock() const { return folder + "/sound/computer/null.lock"; }
  std::string folder;
};

TEST_F(NukeFolder, RecordsThereAreDeletedAndMissingOnesFoundMissing) {
  std::ofstream(Records()) << "scrambled";
  EXPECT_EQ(nuke::NukeRecords(folder).outcome, nuke::NukeResult::Deleted);
  EXPECT_FALSE(fs::exists(Records()));
  EXPECT_EQ(nuke::NukeRecords(folder).outcome, nuke::NukeResult::NotFound);
}

// Something at the records' name that cannot be read is not "not found": Nuke says what stands
// there, never waits on it, and leaves it.
TEST_F(NukeFolder, SomethingUnreadableAtTheRecordsIsToldAndStays) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    std::string reason;
  };
  gv::test::Refusing refusing;
  refusing.unreadable.insert(Records());
  const Case cases[] = {
      {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); },
       std::strerror(EISDIR)},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "Not a regular file"},
      {"a device node",
       [](const std::string& p) {
         ASSERT_EQ(::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 5)), 0);
       },
       "Not a regular file"},
      {"records the user may not read",
       [](const std::string& p) { std::ofstream(p) << "scrambled"; }, std::strerror(EACCES)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make(Records());
    const nuke::NukeResult r = nuke::NukeRecords(folder, refusing);
    EXPECT_EQ(r.outcome, nuke::NukeResult::Unreadable);
    EXPECT_EQ(r.file, Records());
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_TRUE(fs::exists(fs::symlink_status(Records())));
    fs::remove_all(Records());
  }
}

// Another game holding the lock (stopped in the middle of a records change) stops the nuking
// after a short wait, with nothing deleted; one that lets go in time is waited for.
TEST_F(NukeFolder, ALockHeldByAnotherGameIsWaitedForAWhileThenTold) {
  std::ofstream(Records()) << "scrambled";
  {
    gv::test::LockHolder other(Lock(), 10000);  // a Nuke that blocks for good fails, not hangs
    ASSERT_TRUE(other.Holding());
    const auto start = std::chrono::steady_clock::now();
    const nuke::NukeResult r = nuke::NukeRecords(folder);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_EQ(r.outcome, nuke::NukeResult::Busy);
    EXPECT_EQ(r.reason, nuke::kBusyReason);
    EXPECT_TRUE(fs::exists(Records()));
  }
  gv::test::LockHolder other(Lock(), 300);
  ASSERT_TRUE(other.Holding());
  EXPECT_EQ(nuke::NukeRecords(folder).outcome, nuke::NukeResult::Deleted);
  EXPECT_FALSE(fs::exists(Records()));
}

TEST_F(NukeFolder, ADeletionThatFailsIsNotDone) {
  std::ofstream(Records()) << "scrambled";
  struct Busy : gv::FileCalls {
    int Unlink(const std::string&) override {
      errno = EBUSY;
      return -1;
    }
  } busy;
  const nuke::NukeResult r = nuke::NukeRecords(folder, busy);
  EXPECT_EQ(r.outcome, nuke::NukeResult::NotDeleted);
  EXPECT_EQ(r.error, EBUSY);
  EXPECT_EQ(r.file, Records());
  EXPECT_EQ(r.reason, std::strerror(EBUSY));
  EXPECT_TRUE(fs::exists(Records()));
}

// A lock that would not keep a running game out stops the nuking, and it never waits for a writer.
TEST_F(NukeFolder, ALockThatCannotBeTakenStopsItWithoutWaiting) {
  struct Case {
    const char* what;
    void (*make)(const std::string& lock);
    std::string reason;
  };
  const Case cases[] = {
      {"a directory", [](const std::string& p) { fs::create_directory(p); }, std::strerror(EISDIR)},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "Not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(Records()) << "scrambled";
    c.make(Lock());
    std::atomic<bool> done{false};
    nuke::NukeResult r{nuke::NukeResult::Deleted};
    std::thread nuking([&] {
      r = nuke::NukeRecords(folder);
      done = true;
    });
    for (int i = 0; i < 200 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(done) << "Nuke waits for a writer at the lock";
    if (!done) ::close(::open(Lock().c_str(), O_WRONLY | O_NONBLOCK));
    nuking.join();
    EXPECT_EQ(r.outcome, nuke::NukeResult::NotDeleted);
    EXPECT_EQ(r.file, Lock());
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_TRUE(fs::exists(Records()));
    fs::remove(Lock());
  }
  // A lock file of a game that is not running is no obstacle.
  std::ofstream(Lock()) << "";
  EXPECT_EQ(nuke::NukeRecords(folder).outcome, nuke::NukeResult::Deleted);
}

}  // namespace
