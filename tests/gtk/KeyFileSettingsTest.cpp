// The settings key file: missing means the fallbacks and is made on the first write, other values
// and comments survive a write, a broken file gives the fallbacks and is left alone, and the
// default place is gorlids/gorlids.ini in the user's configuration folder.
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/TextFile.h"
#include "platform/gtk/KeyFileSettings.h"
#include "support/OddFiles.h"

namespace gv::gtk {
namespace {

class KeyFileSettingsTest : public ::testing::Test {
 protected:
  KeyFileSettingsTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gv-settings-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
  }
  ~KeyFileSettingsTest() override { std::filesystem::remove_all(folder_); }
  std::string folder_;
};

TEST_F(KeyFileSettingsTest, MissingFileGivesFallbacksAndIsMadeOnWrite) {
  KeyFileSettings settings(folder_ + "/config/gorlids/gorlids.ini");
  EXPECT_EQ(settings.GetString("Online", "Server", "localhost:8134"), "localhost:8134");
  EXPECT_EQ(settings.GetInt("Tip", "FilePos", -1), -1);
  settings.WriteString("Tip", "TimeStamp", "Thu Dec 24 08:45:43 2026");
  settings.WriteInt("Tip", "FilePos", 42);
  EXPECT_EQ(settings.GetString("Tip", "TimeStamp", ""), "Thu Dec 24 08:45:43 2026");
  EXPECT_EQ(settings.GetInt("Tip", "FilePos", -1), 42);
  EXPECT_EQ(std::filesystem::status(folder_ + "/config/gorlids").permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

// A game killed while it saved its settings left the new file beside them, hidden: the next save
// takes it away.
TEST_F(KeyFileSettingsTest, ASaveSweepsTheLeftoverOfAnUnfinishedOne) {
  const std::string leftover = folder_ + "/.gvq1w2e3";
  ASSERT_TRUE(WriteBinaryFile(leftover, "[Tip]\nFilePos=1\n"));
  const struct timespec old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), old, 0), 0);
  KeyFileSettings(folder_ + "/gorlids.ini").WriteInt("Tip", "FilePos", 2);
  EXPECT_FALSE(std::filesystem::exists(leftover));
}

TEST_F(KeyFileSettingsTest, WritesKeepTheRestAndABrokenFileIsLeftAlone) {
  const std::string path = folder_ + "/gorlids.ini";
  ASSERT_TRUE(WriteBinaryFile(path, "# my server\n[Online]\nServer=news.example.org:8080\n"));
  KeyFileSettings settings(path);
  settings.WriteInt("Tip", "StartUp", 0);
  EXPECT_EQ(settings.GetString("Online", "Server", ""), "news.example.org:8080");
  EXPECT_EQ(settings.GetInt("Tip", "StartUp", -1), 0);
  EXPECT_NE(ReadBinaryFile(path)->find("# my server"), std::string::npos);
  // Not a number: the fallback.
  ASSERT_TRUE(WriteBinaryFile(path, "[Tip]\nFilePos=many\n"));
  EXPECT_EQ(settings.GetInt("Tip", "FilePos", 7), 7);

  const std::string broken = "this is not a key file\n[Online\nServer=x\n";
  ASSERT_TRUE(WriteBinaryFile(path, broken));
  EXPECT_EQ(settings.GetString("Online", "Server", "fallback"), "fallback");
  settings.WriteInt("Tip", "FilePos", 3);
  EXPECT_EQ(ReadBinaryFile(path), broken);
}

// A file that cannot be read says why and is never written over; set aside, it keeps its bytes
// beside under a name no other file has, and the next change starts a fresh file.
TEST_F(KeyFileSettingsTest, AnUnreadableFileSaysWhyAndIsSetAsideWhole) {
  const std::string path = folder_ + "/gorlids.ini";
  KeyFileSettings settings(path);
  EXPECT_EQ(settings.Check(), KeyFileSettings::State::Missing);
  EXPECT_EQ(settings.SetAside(), "") << "nothing to set aside";
  ASSERT_TRUE(WriteBinaryFile(path, "[Sound]\nVolume=40\n"));
  EXPECT_EQ(settings.Check(), KeyFileSettings::State::Fine);
  EXPECT_EQ(settings.SetAside(), "") << "a readable file stays";

  struct Case {
    const char* what;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {"a line without =", "[Sound]\nVolume=40\nno equals sign here\n", "no equals sign here"},
      {"over 1 MB", "[Sound]\n#" + std::string(1024 * 1024, 'x') + "\n", "larger than 1 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteBinaryFile(path, c.bytes));
    std::string why;
    EXPECT_EQ(settings.Check(&why), KeyFileSettings::State::Unreadable);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    settings.WriteInt("Sound", "Volume", 10);
    EXPECT_EQ(ReadBinaryFile(path), c.bytes) << "written over";
  }
  // A name already taken beside it is passed by.
  ASSERT_TRUE(WriteBinaryFile(path + ".unreadable", "someone else's"));
  const std::string bytes = cases[1].bytes;
  EXPECT_EQ(settings.SetAside(), path + ".unreadable-2");
  EXPECT_EQ(ReadBinaryFile(path + ".unreadable-2"), bytes);
  EXPECT_EQ(ReadBinaryFile(path + ".unreadable"), std::string("someone else's"));
  EXPECT_EQ(settings.Check(), KeyFileSettings::State::Missing);
  settings.WriteInt("Sound", "Volume", 10);
  EXPECT_EQ(settings.GetInt("Sound", "Volume", 100), 10);
}

// Always an absolute path, so that the settings never land in the game folder the program
// changes into: a relative XDG_CONFIG_HOME gives way to the home folder's .config.
TEST(KeyFileSettingsPlaceTest, UnderTheUsersConfigurationFolder) {
  const char* oldHome = getenv("HOME");
  const char* oldConfig = getenv("XDG_CONFIG_HOME");
  const std::string home = oldHome ? oldHome : "", config = oldConfig ? oldConfig : "";
  setenv("HOME", "/home/player", 1);
  for (const auto& [set, path] : std::vector<std::pair<std::string, std::string>>{
           {"/etc/player-config", "/etc/player-config/gorlids/gorlids.ini"},
           {"config", "/home/player/.config/gorlids/gorlids.ini"},
           {"./", "/home/player/.config/gorlids/gorlids.ini"}}) {
    setenv("XDG_CONFIG_HOME", set.c_str(), 1);
    EXPECT_EQ(KeyFileSettings::DefaultPath(), path) << set;
  }
  setenv("HOME", home.c_str(), 1);
  if (!oldHome) unsetenv("HOME");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  if (!oldConfig) unsetenv("XDG_CONFIG_HOME");
}

// Whatever stands at the settings file's name, a read never waits (the fallback, or what a link's
// target holds) and a write puts a settings file of the game's own there, never writing through a
// link; a folder stays, and a regular file too large to be ours is left alone.
TEST(KeyFileSettingsOddFiles, ReadsNeverWaitAndWritesReplaceWhatStandsThere) {
  using test::Odd;
  enum After { Made, Folder, Left };
  const std::vector<std::tuple<Odd, std::string, After>> rows = {
      {Odd::Regular, "fb", Made},
      {Odd::Nothing, "fb", Made},
      {Odd::Fifo, "fb", Made},
      {Odd::LinkToZero, "fb", Made},
      {Odd::LinkOutside, "outside", Made},
      {Odd::RelativeLink, "fb", Made},
      {Odd::Folder, "fb", Folder},
      {Odd::CapPlusOne, "fb", Left},
      {Odd::Sparse1G, "fb", Left},
      {Odd::Dangling, "fb", Made},
      {Odd::Device, "fb", Made},
      {Odd::Forbidden, "fb", Made},
  };
  ASSERT_EQ(rows.size(), test::EveryOdd().size());
  test::OddPlace place;
  place.regularBytes = "[Old]\nKey=1\n";
  place.outsideBytes = "[Online]\nServer=outside\n";
  const std::string path = place.folder + "/gorlids.ini";
  for (const auto& [odd, server, after] : rows) {
    SCOPED_TRACE(test::OddName(odd));
    place.Reset();
    place.Make(odd, path, 1024 * 1024);
    const std::string before = test::OddPlace::At(path);
    KeyFileSettings settings(path);
    EXPECT_EQ(settings.GetString("Online", "Server", "fb"), server);
    settings.WriteInt("Tip", "FilePos", 42);
    const std::string at = test::OddPlace::At(path);
    if (after == Made) {
      ASSERT_EQ(at.rfind("file:", 0), 0u) << at;
      EXPECT_NE(at.find("FilePos=42"), std::string::npos) << at;
      EXPECT_EQ(settings.GetInt("Tip", "FilePos", -1), 42);
    } else {
      EXPECT_EQ(at, after == Folder ? "dir" : before);
    }
    EXPECT_EQ(test::OddPlace::At(place.outside), "file:" + place.outsideBytes);
  }
}

}  // namespace
}  // namespace gv::gtk
