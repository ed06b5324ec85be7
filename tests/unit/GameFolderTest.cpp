// Which folder the programs work in, and the player's folder made from the shipped one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/GameFolder.h"
#include "platform/TextFile.h"
#include "support/OddFiles.h"

namespace gv {
namespace {
namespace fs = std::filesystem;

void Put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::string Get(const fs::path& file) { return ReadBinaryFile(file.string()).value_or("<none>"); }

// An installed tree under a temporary prefix: the program in bin/, the shipped folder in
// share/gorlids with a player's leftovers that must never be taken over.
class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/gv_folder_XXXXXX";
    root = mkdtemp(pattern);
    exe = root / "prefix" / "bin" / "gorlids";
    shipped = root / "prefix" / "share" / "gorlids";
    Put(exe, "program");
    Put(shipped / "levels" / "lev1.gor", "normal\r\n0 ");
    Put(shipped / "ReadMe.txt", "help");
    Put(shipped / "Multiplayer.txt", "match notes");
    Put(shipped / "MyLevels.txt", "dm1\r\n");
    Put(shipped / "sound" / "mk" / "fatality.wav", "RIFF1");
    Put(shipped / "sound" / "computer" / "connect.wav", "RIFF2");
    Put(shipped / "sound" / "computer" / "null.wav", "somebody's records");
    Put(shipped / "sound" / "computer" / "null2.wav", "a working copy");
    Put(shipped / "news.dat", "old news");
    Put(shipped / "tools" / "x.txt", "not part of the game");
    const char* old = getenv("XDG_DATA_HOME");
    if (old) savedXdg = old;
    setenv("XDG_DATA_HOME", (root / "home-data").c_str(), 1);
  }
  void TearDown() override {
    if (savedXdg.empty())
      unsetenv("XDG_DATA_HOME");
    else
      setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    fs::remove_all(root);
  }

  fs::path root, exe, shipped;
  std::string savedXdg;
};

TEST_F(GameFolderTest, ANamedFolderThenTheCurrentOneThenThePlayersOwn) {
  const fs::path own = root / "own";
  fs::create_directories(own / "levels");
  fs::create_directories(own / "sound");
  EXPECT_EQ(ChooseGameFolder(own.string(), root.string(), exe.string()).folder, own.string());
  const auto notGame = ChooseGameFolder(root.string(), own.string(), exe.string());
  EXPECT_EQ(notGame.folder, "");
  EXPECT_NE(notGame.error.find("not a game folder"), std::string::npos);

  EXPECT_EQ(ChooseGameFolder("", own.string(), exe.string()).folder, own.string());

  const auto player = ChooseGameFolder("", root.string(), exe.string());
  EXPECT_EQ(player.error, "");
  EXPECT_EQ(player.folder, (root / "home-data" / "gorlids").string());
  EXPECT_EQ(ShippedFolder(exe.string()), fs::canonical(shipped).string());
}

TEST_F(GameFolderTest, ThePlayersFolderGetsLevelsAndTextsCopiedAndSoundsLinked) {
  const fs::path player = root / "home-data" / "gorlids";
  ASSERT_EQ(ChooseGameFolder("", root.string(), exe.string()).folder, player.string());
  EXPECT_TRUE(IsGameFolder(player.string()));
  EXPECT_EQ(Get(player / "levels" / "lev1.gor"), "normal\r\n0 ");
  EXPECT_FALSE(fs::is_symlink(player / "levels" / "lev1.gor")) << "levels are the player's to edit";
  EXPECT_EQ(Get(player / "ReadMe.txt"), "help");
  EXPECT_EQ(Get(player / "Multiplayer.txt"), "match notes");
  EXPECT_EQ(Get(player / "MyLevels.txt"), "dm1\r\n");
  EXPECT_TRUE(fs::is_symlink(player / "sound" / "mk" / "fatality.wav"));
  EXPECT_EQ(Get(player / "sound" / "computer" / "connect.wav"), "RIFF2");
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(player / "sound" / "computer")))
      << "a real folder: the records are written there";
  for (const char* never :
       {"sound/computer/null.wav", "sound/computer/null2.wav", "news.dat", "tools/x.txt"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(player / never))) << never;
}

TEST_F(GameFolderTest, WhatThePlayerChangedStaysAndNewShippedFilesAreAdded) {
  const fs::path player = root / "home-data" / "gorlids";
  ASSERT_EQ(FillPlayerFolder(shipped.string(), player.string()), "");
  Put(player / "levels" / "lev1.gor", "large\r\n1 ");
  Put(player / "MyLevels.txt", "mine\r\n");
  fs::remove(player / "sound" / "mk" / "fatality.wav");
  Put(player / "sound" / "mk" / "fatality.wav", "my own scream");
  Put(player / "sound" / "computer" / "null.wav", "my records");
  Put(shipped / "levels" / "lev2.gor", "normal\r\n2 ");
  Put(shipped / "sound" / "worms" / "eat1.wav", "RIFF3");

  ASSERT_EQ(FillPlayerFolder(shipped.string(), player.string()), "");
  EXPECT_EQ(Get(player / "levels" / "lev1.gor"), "large\r\n1 ");
  EXPECT_EQ(Get(player / "MyLevels.txt"), "mine\r\n");
  EXPECT_EQ(Get(player / "sound" / "mk" / "fatality.wav"), "my own scream");
  EXPECT_EQ(Get(player / "sound" / "computer" / "null.wav"), "my records");
  EXPECT_EQ(Get(player / "levels" / "lev2.gor"), "normal\r\n2 ");
  EXPECT_EQ(Get(player / "sound" / "worms" / "eat1.wav"), "RIFF3");
  EXPECT_EQ(Get(shipped / "levels" / "lev1.gor"), "normal\r\n0 ") << "the shipped folder unchanged";
}

TEST_F(GameFolderTest, NoShippedFolderOrNoHomeIsAClearError) {
  fs::remove_all(shipped);
  auto none = ChooseGameFolder("", root.string(), exe.string());
  EXPECT_EQ(none.folder, "");
  EXPECT_NE(none.error.find("--folder"), std::string::npos);

  Put(shipped / "levels" / "lev1.gor", "normal\r\n");
  Put(shipped / "sound" / "a.wav", "RIFF");
  Put(root / "home-data", "a file where the folder should be");
  auto blocked = ChooseGameFolder("", root.string(), exe.string());
  EXPECT_EQ(blocked.folder, "");
  EXPECT_NE(blocked.error.find("home-data"), std::string::npos) << blocked.error;
}

// The player's folder never lets the records and the news into the installed game: a link from it
// (or from its records folder) into the shipped folder, or a folder the player may not write, is
// refused with a box that says so, and nothing is written there.
TEST_F(GameFolderTest, APlayersFolderLeadingIntoTheInstalledGameOrNotWritableIsRefused) {
  const fs::path player = root / "home-data" / "gorlids";
  fs::create_directories(player.parent_path());
  fs::create_directory_symlink(shipped, player);
  const auto linked = ChooseGameFolder("", root.string(), exe.string());
  EXPECT_EQ(linked.folder, "");
  EXPECT_NE(linked.error.find("leads into the installed game folder"), std::string::npos)
      << linked.error;

  fs::remove(player);
  fs::create_directories(player / "sound");
  fs::create_directory_symlink(shipped / "sound" / "computer", player / "sound" / "computer");
  const auto records = ChooseGameFolder("", root.string(), exe.string());
  EXPECT_EQ(records.folder, "");
  EXPECT_NE(records.error.find("sound/computer leads into"), std::string::npos) << records.error;

  fs::remove_all(player);
  fs::create_directories(player);
  test::Refusing calls;
  calls.readOnly.insert(fs::canonical(player).string());
  const auto locked = ChooseGameFolder("", root.string(), exe.string(), calls);
  EXPECT_EQ(locked.folder, "");
  EXPECT_NE(locked.error.find("cannot be written by you (Permission denied)"), std::string::npos)
      << locked.error;
  EXPECT_FALSE(fs::exists(player / "levels")) << "nothing made in a refused folder";
  EXPECT_EQ(Get(shipped / "levels" / "lev1.gor"), "normal\r\n0 ");
}

// Everything under the entries of `dir`, so that a test can see nothing was made there.
std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The installed folder, and any game folder inside it, is never where a program works: started
// there, the game (and Nuke) take the player's folder as from anywhere else; named, it is refused.
// A build folder's shipped folder is the source's data/, and playing there stays.
TEST_F(GameFolderTest, TheInstalledFolderIsNeverAGameFolder) {
  const fs::path player = root / "home-data" / "gorlids";
  const fs::path inner = shipped / "levels" / "mine";
  fs::create_directories(inner / "levels");
  fs::create_directories(inner / "sound");
  fs::create_directory_symlink(shipped, root / "to-shipped");
  const auto before = Entries(shipped);
  for (const fs::path& started : {shipped, inner, root / "to-shipped"}) {
    SCOPED_TRACE(started.string());
    ASSERT_TRUE(IsGameFolder(started.string()));
    EXPECT_EQ(ChooseGameFolder("", started.string(), exe.string()).folder, player.string());
    EXPECT_EQ(FindGameFolder("", started.string(), exe.string()).folder, player.string());
    const auto named = ChooseGameFolder(started.string(), root.string(), exe.string());
    EXPECT_EQ(named.folder, "");
    EXPECT_NE(named.error.find("is the installed game folder"), std::string::npos) << named.error;
    EXPECT_EQ(FindGameFolder(started.string(), root.string(), exe.string()).folder, "");
  }
  EXPECT_EQ(Entries(shipped), before) << "nothing made in the installed folder";
  fs::remove_all(player);
  EXPECT_EQ(FindGameFolder("", shipped.string(), exe.string()).folder, "")
      << "Nuke makes no player's folder, and does not take the installed one instead";

  Put(root / "prefix" / "CMakeCache.txt", "a build folder");
  EXPECT_EQ(InstalledFolder(exe.string()), "");
  EXPECT_EQ(ChooseGameFolder("", shipped.string(), exe.string()).folder, shipped.string());
  EXPECT_EQ(FindGameFolder("", shipped.string(), exe.string()).folder, shipped.string());
}

// A player's folder that would lie in the shipped folder is refused before anything is made,
// whether it is there yet or not and whatever link leads there: the shipped tree is never copied
// into itself.
TEST_F(GameFolderTest, APlayersFolderThatWouldLieInTheShippedTreeIsRefusedBeforeItIsMade) {
  fs::create_directory_symlink(shipped / "not-yet", root / "dangling");
  const auto before = Entries(shipped);
  for (const fs::path& data : {shipped / "data", shipped / "levels" / "a" / "b", root / "dangling",
                               root / "dangling" / "deeper"}) {
    SCOPED_TRACE(data.string());
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const auto refused = ChooseGameFolder("", root.string(), exe.string());
    EXPECT_EQ(refused.folder, "");
    EXPECT_NE(refused.error.find("leads into the installed game folder"), std::string::npos)
        << refused.error;
    EXPECT_NE(FillPlayerFolder(shipped.string(), (data / "gorlids").string()), "");
  }
  EXPECT_EQ(Entries(shipped), before);
  EXPECT_FALSE(fs::exists(shipped / "not-yet"));
}

TEST_F(GameFolderTest, ThePlayersFolderIsAlwaysAbsolute) {
  const char* oldHome = getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  unsetenv("XDG_DATA_HOME");
  for (const char* home : {"relative/home", "", "."}) {
    setenv("HOME", home, 1);
    const std::string player = PlayerFolder();
    EXPECT_TRUE(player.empty() || player[0] == '/') << home << " gave " << player;
  }
  setenv("HOME", "/home/someone/", 1);
  EXPECT_EQ(PlayerFolder(), "/home/someone/.local/share/gorlids");
  setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(PlayerFolder(), "/home/someone/.local/share/gorlids");

  // The settings folder by the same rule.
  const char* oldConfig = getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = oldConfig ? oldConfig : "";
  for (const char* config : {"relative/config", "", "."}) {
    setenv("XDG_CONFIG_HOME", config, 1);
    EXPECT_EQ(SettingsFolder(), "/home/someone/.config/gorlids") << config;
  }
  setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
  EXPECT_EQ(SettingsFolder(), "/elsewhere/config/gorlids");
  setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  if (!oldConfig) unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", savedHome.c_str(), 1);
}

// The shipped folder moves (the game reinstalled elsewhere, the checkout moved): the sound links
// of the player's folder lead nowhere, and the next start points them at the shipped folder found
// now. A link to a shipped file that still resolves, and whatever the player made, stay.
TEST_F(GameFolderTest, SoundLinksFollowTheShippedFolderWhenItMoves) {
  const fs::path player = root / "home-data" / "gorlids";
  Put(shipped / "sound" / "worms" / "grow.wav", "RIFF5");
  ASSERT_EQ(ChooseGameFolder("", root.string(), exe.string()).error, "");
  const fs::path sounds = player / "sound";
  // The player's own: a file, a link to a sound of their own, a link that leads nowhere.
  fs::remove(sounds / "mk" / "fatality.wav");
  Put(sounds / "mk" / "fatality.wav", "my own scream");
  Put(root / "mine" / "connect.wav", "my connect");
  fs::remove(sounds / "computer" / "connect.wav");
  fs::create_symlink(root / "mine" / "connect.wav", sounds / "computer" / "connect.wav");
  Put(shipped / "sound" / "worms" / "eat1.wav", "RIFF3");
  Put(shipped / "sound" / "worms" / "die.wav", "RIFF4");
  ASSERT_EQ(FillPlayerFolder(shipped.string(), player.string()), "");
  fs::remove(sounds / "worms" / "die.wav");
  fs::create_symlink(root / "gone" / "scream.wav", sounds / "worms" / "die.wav");
  // A copy of the old install that stays: a link into it still resolves and is left.
  const fs::path kept = root / "kept" / "share" / "gorlids";
  fs::create_directories(kept.parent_path());
  fs::copy(shipped, kept, fs::copy_options::recursive);
  fs::remove(sounds / "worms" / "eat1.wav");
  fs::create_symlink(kept / "sound" / "worms" / "eat1.wav", sounds / "worms" / "eat1.wav");

  const fs::path moved = root / "moved";
  fs::rename(root / "prefix", moved);
  const fs::path newExe = moved / "bin" / "gorlids";
  EXPECT_FALSE(fs::exists(sounds / "computer" / "null.wav"));
  const auto again = ChooseGameFolder("", root.string(), newExe.string());
  ASSERT_EQ(again.error, "");
  ASSERT_EQ(again.folder, player.string());
  EXPECT_EQ(Get(sounds / "worms" / "eat1.wav"), "RIFF3");
  EXPECT_EQ(fs::read_symlink(sounds / "worms" / "eat1.wav"), kept / "sound" / "worms" / "eat1.wav");
  EXPECT_EQ(Get(sounds / "mk" / "fatality.wav"), "my own scream");
  EXPECT_EQ(Get(sounds / "computer" / "connect.wav"), "my connect");
  EXPECT_EQ(fs::read_symlink(sounds / "worms" / "die.wav"), root / "gone" / "scream.wav");
  // The sounds the game linked play again, from the folder it moved to.
  EXPECT_EQ(Get(sounds / "worms" / "grow.wav"), "RIFF5");
  EXPECT_EQ(fs::read_symlink(sounds / "worms" / "grow.wav"),
            fs::canonical(moved / "share" / "gorlids" / "sound" / "worms" / "grow.wav"));
  EXPECT_TRUE(fs::is_symlink(sounds / "computer" / "connect.wav"));
}

}  // namespace
}  // namespace gv
