// Which folder the programs work in, and the player's folder made from the shipped one.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/GameFolder.h"
#include "platform/TextFile.h"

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

}  // namespace
}  // namespace gv
