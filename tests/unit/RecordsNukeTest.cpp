// Nuke's deleting of the records: only a records file that is there, and never "done" when it is
// still there.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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
  const nuke::NukeResult r = nuke::NukeRecords(folder, [](const char*) {
    errno = EBUSY;
    return -1;
  });
  EXPECT_EQ(r.outcome, nuke::NukeResult::NotDeleted);
  EXPECT_EQ(r.error, EBUSY);
  EXPECT_TRUE(fs::exists(Records()));
}

}  // namespace
