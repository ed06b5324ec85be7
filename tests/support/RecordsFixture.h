// A throw-away game folder with sound/computer/ in it, the fake platform and a records store on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "FakePlatform.h"
#include "game/records/RecordsStore.h"
#include "game/records/RecordsText.h"
#include "platform/TextFile.h"

namespace gv::test {

class RecordsFolder : public ::testing::Test {
 protected:
  static std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gv-records-XXXXXX").string();
    std::string made = mkdtemp(pattern.data());
    std::filesystem::create_directories(made + "/sound/computer");
    return made;
  }
  ~RecordsFolder() override { std::filesystem::remove_all(folder); }

  // The records file as a Windows game would have left it: scrambled, with noise.
  void WriteRecords(const std::string& plain) {
    CRandom noise;
    noise.Seed(7);
    ASSERT_TRUE(WriteBinaryFile(store.RecordsFile(), records::Scramble(plain, noise)));
  }
  // The records file's plain content.
  std::string Records() {
    const auto bytes = ReadBinaryFile(store.RecordsFile());
    EXPECT_TRUE(bytes.has_value()) << "no records file";
    return bytes ? records::Unscramble(*bytes) : std::string();
  }
  bool WorkingCopyLeft() const { return FileExists(store.WorkingCopyFile()); }

  // `run` ends the program with status 1 after one stop box, "CRITTICAL ERROR", saying `text`.
  void ExpectStopExit(const std::function<void()>& run, const std::string& text) {
    try {
      run();
      FAIL() << "the program went on";
    } catch (const ProcessExit& e) {
      EXPECT_EQ(e.code, 1);
    }
    ASSERT_EQ(world.ui.boxes.size(), 1u);
    EXPECT_EQ(world.ui.boxes[0].caption, "CRITTICAL ERROR");
    EXPECT_EQ(world.ui.boxes[0].text, text);
    EXPECT_EQ(world.ui.boxes[0].icon, MsgIcon::Stop);
  }

  std::string folder = MakeFolder();
  FakeWorld world;
  RecordsStore store{world.Platform_(), folder};
};

}  // namespace gv::test
