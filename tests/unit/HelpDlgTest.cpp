// The Help dialog: how "ReadMe.txt" becomes the field's text, and what happens without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/dialogs/HelpDlg.h"
#include "platform/TextFile.h"
#include "support/FakePlatform.h"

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

}  // namespace
}  // namespace gv
