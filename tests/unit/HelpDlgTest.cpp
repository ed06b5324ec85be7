// The Help dialog: how "ReadMe.txt" becomes the field's text, and what happens without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/dialogs/HelpDlg.h"
#include "platform/TextFile.h"
#include "support/FakePlatform.h"
#include "support/OddFiles.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

TEST(HelpText, EveryLineFollowsALineBreakAndTheLastReadAddsOneWhenTheFileEndsInOne) {
  struct Case {
    std::string file, text;
  };
  const Case cases[] = {
      {"first\nsecond\n", "\r\nfirst\r\nsecond\r\n"},
      {"first\nsecond", "\r\nfirst\r\nsecond"},
      {"", "\r\n"},
      {"\n", "\r\n\r\n"},
      {"a\n\nb\n", "\r\na\r\n\r\nb\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(CHelpDlg::BuildText(c.file), c.text) << c.file;
}

TEST(HelpText, ALineLongerThanOneReadGoesOnInTheNextRead) {
  const std::string exact(CHelpDlg::kMaxLine, 'x');
  EXPECT_EQ(CHelpDlg::BuildText(exact + "\nend\n"), "\r\n" + exact + "\r\nend\r\n");
  const std::string longLine = exact + "yz";
  EXPECT_EQ(CHelpDlg::BuildText(longLine + "\nend"), "\r\n" + exact + "\r\nyz\r\nend");
  EXPECT_EQ(CHelpDlg::BuildText(longLine), "\r\n" + exact + "\r\nyz");
}

class HelpDlgFile : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ =
        fs::temp_directory_path() /
        ("gv-help-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  test::FakeUi ui;
  test::FakeSystem system;
  fs::path old_, dir_;
};

TEST_F(HelpDlgFile, ReadsTheWindowsTextFileOfTheGameFolder) {
  ASSERT_TRUE(WriteBinaryFile("ReadMe.txt", "Eat.\r\nGrow.\r\n"));
  CHelpDlg dlg(ui, system);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.readmeText, "\r\nEat.\r\nGrow.\r\n");
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(HelpDlgFile, WithoutTheFileThePlayerIsToldToReinstallAndTheProgramEnds) {
  CHelpDlg dlg(ui, system);
  try {
    dlg.OnInitDialog();
    ADD_FAILURE() << "the program went on";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 1);
  }
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text,
            "File \"ReadMe.txt\" not found!\nPlease reinstall Gorlids Vrakka.\n\nTerminating "
            "program...");
  EXPECT_EQ(ui.boxes[0].caption, "CRITICAL ERROR");
  EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Stop);
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::Ok);
  EXPECT_FALSE(fs::exists("ReadMe.txt"));  // looked for, not made
}

// Whatever stands at "ReadMe.txt", Help never waits or reads without limit: it shows the text, or
// ends the program after a box that says why.
TEST(HelpOddFiles, TheTextOrABoxThatSaysWhy) {
  using test::Odd;
  const std::string tail = "\nPlease reinstall Gorlids Vrakka.\n\nTerminating program...";
  const std::string notFile = "File \"ReadMe.txt\" cannot be read: Not a regular file." + tail;
  const std::string tooLarge =
      "File \"ReadMe.txt\" cannot be read: File too large (more than 1 MB)." + tail;
  const std::string missing = "File \"ReadMe.txt\" not found!" + tail;
  const std::vector<std::pair<Odd, std::string>> rows = {
      {Odd::Regular, ""},
      {Odd::Nothing, missing},
      {Odd::Fifo, notFile},
      {Odd::LinkToZero, notFile},
      {Odd::LinkOutside, ""},
      {Odd::RelativeLink, ""},
      {Odd::Folder, "File \"ReadMe.txt\" cannot be read: Is a directory." + tail},
      {Odd::CapPlusOne, tooLarge},
      {Odd::Sparse1G, tooLarge},
      {Odd::Dangling, missing},
      {Odd::Device, notFile},
      {Odd::Forbidden, "File \"ReadMe.txt\" cannot be read: Permission denied." + tail},
  };
  ASSERT_EQ(rows.size(), test::EveryOdd().size());
  test::OddPlace place;
  place.regularBytes = place.outsideBytes = "Eat.\r\n";
  const fs::path old = fs::current_path();
  for (const auto& [odd, box] : rows) {
    SCOPED_TRACE(test::OddName(odd));
    place.Reset();
    fs::current_path(place.folder);
    place.Make(odd, place.folder + "/ReadMe.txt", CHelpDlg::kMaxFileBytes);
    if (odd == Odd::Forbidden) place.calls.unreadable.insert("ReadMe.txt");
    test::FakeUi ui;
    test::FakeSystem system;
    CHelpDlg dlg(ui, system, place.calls);
    bool ended = false;
    try {
      dlg.OnInitDialog();
    } catch (const ProcessExit& e) {
      ended = true;
      EXPECT_EQ(e.code, 1);
    }
    fs::current_path(old);
    if (box.empty()) {
      EXPECT_FALSE(ended);
      EXPECT_TRUE(ui.boxes.empty());
      EXPECT_EQ(dlg.readmeText, "\r\nEat.\r\n");
    } else {
      EXPECT_TRUE(ended);
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, box);
      EXPECT_EQ(ui.boxes[0].caption, "CRITICAL ERROR");
    }
  }
}

// The largest help text taken, one line without a line feed: split into reads of 499 characters.
TEST(HelpText, AWholeMegabyteOfOneLineIsSplitIntoReads) {
  const std::string file(CHelpDlg::kMaxFileBytes, 'x');
  const std::string text = CHelpDlg::BuildText(file);
  const size_t reads = (file.size() + CHelpDlg::kMaxLine - 1) / CHelpDlg::kMaxLine;
  EXPECT_EQ(text.size(), file.size() + 2 * reads);
  EXPECT_EQ(text.substr(0, 2 + CHelpDlg::kMaxLine + 2),
            "\r\n" + std::string(CHelpDlg::kMaxLine, 'x') + "\r\n");
}

}  // namespace
}  // namespace gv
