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
#include <thread>

#include "nuke/NukeRecords.h"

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

TEST_F(NukeFolder, ADirectoryInPlaceOfTheRecordsIsNoRecordsAndStays) {
  fs::create_directories(Records() + "/inside");
  EXPECT_EQ(nuke::NukeRecords(folder).outcome, nuke::NukeResult::NotFound);
  fs::remove(Records() + "/inside");
  EXPECT_EQ(nuke::NukeRecords(folder).outcome, nuke::NukeResult::NotFound);
  EXPECT_TRUE(fs::is_directory(Records()));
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
