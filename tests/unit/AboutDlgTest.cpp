// The About box: its machine lines, and the hidden game of the cheese and the worm's mouth.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/dialogs/AboutDlg.h"
#include "game/resources/Pictures.h"
#include "support/FakeScreenHost.h"
#include "support/SimFixture.h"

namespace gv {
namespace {

using test::DrawOp;

class ScriptedInfo : public SystemInfo {
 public:
  std::optional<uint64_t> memory;
  std::optional<DiskSpace> disk;
  std::string askedPath;
  std::optional<uint64_t> PhysicalMemory() override { return memory; }
  std::optional<DiskSpace> FreeSpace(const std::string& path) override {
    askedPath = path;
    return disk;
  }
};

// One period of the box's timer passes; false when it is not running.
bool Tick(CAboutDlg& dlg, test::FakeScreenHost& host) {
  auto it = host.timers.find(CAboutDlg::kTimerId);
  if (it == host.timers.end()) return false;
  host.nowMs += it->second;
  dlg.OnTimer(host, CAboutDlg::kTimerId);
  return true;
}

class About : public ::testing::Test {
 protected:
  test::Sim sim;
  Game& game = sim.game;
  ScriptedInfo info;
  test::FakeScreenHost host;
  CAboutDlg dlg{game, info};

  void Open() {
    host = test::FakeScreenHost();
    dlg.OnInitDialog(host);
  }
  void Click(int x, int y) {
    dlg.OnLButtonDown(host, x, y);
    dlg.OnLButtonUp(host, x, y);
  }
  // Press at `from`, move to `to`, let go there.
  void Drag(std::pair<int, int> from, std::pair<int, int> to) {
    dlg.OnLButtonDown(host, from.first, from.second);
    dlg.OnMouseMove(host, to.first, to.second);
    dlg.OnLButtonUp(host, to.first, to.second);
  }
  void DropTheCheese() {
    Open();
    Click(30, 50);
    ASSERT_EQ(game.match.bonusMode, 1);
    host.canvas.Clear();
    sim.world.sound.played.clear();
  }
  bool Yum() const {
    for (const auto& box : sim.world.ui.boxes)
      if (box.text == "YUM") return true;
    return false;
  }
};

TEST_F(About, MachineLines) {
  info.memory = 16ull * 1024 * 1024 * 1024 + 1023;
  info.disk = DiskSpace{1234567ull * 1024 + 512, "/home"};
  Open();
  EXPECT_EQ(host.log, std::vector<std::string>{"set 1 200"});
  EXPECT_EQ(dlg.physicalMemory, "16777216 KB");
  EXPECT_EQ(dlg.diskSpaceFree, "1234567 KB Free on /home");
  EXPECT_EQ(info.askedPath, ".");  // the game folder is the working directory

  info.memory.reset();
  info.disk.reset();
  Open();
  EXPECT_EQ(dlg.physicalMemory, "Unavailable");
  EXPECT_EQ(dlg.diskSpaceFree, "Unavailable");
}

TEST_F(About, TheIconDropsTheCheeseOnceAfterTheLaughHasEnded) {
  Open();
  // What was drawn by the time the laugh plays: nothing yet.
  struct Recorder : Sound {
    test::FakeScreen* canvas;
    std::vector<std::pair<test::PlayedCue, size_t>> played;
    void Play(const std::string& cue, bool sync) override {
      played.push_back({{cue, sync}, canvas->ops.size()});
    }
  } sound;
  sound.canvas = &host.canvas;
  WiredGame recorder(Platform{sim.world.screen, sound, sim.world.ui, sim.world.timers,
                              sim.world.system, sim.world.random},
                     sim.world.hooks);
  Game& withRecorder = recorder.game;
  CAboutDlg box(withRecorder, info);
  box.OnInitDialog(host);
  box.OnLButtonDown(host, 15, 32);  // the icon's top-left pixel
  box.OnLButtonUp(host, 15, 32);
  ASSERT_EQ(sound.played.size(), 1u);
  EXPECT_EQ(sound.played[0].first, (test::PlayedCue{"sound\\mk\\animality", true}));
  EXPECT_EQ(sound.played[0].second, 0u);
  EXPECT_EQ(host.canvas.PictureAt(300, 120), pic::kHiddenGameA);
  EXPECT_EQ(withRecorder.match.bonusMode, 1);  // lying there: the click's own release fed nothing
  EXPECT_EQ(std::make_pair(withRecorder.cheeseX, withRecorder.cheeseY), std::make_pair(300, 120));

  box.OnLButtonDown(host, 30, 50);
  box.OnLButtonUp(host, 30, 50);
  EXPECT_EQ(sound.played.size(), 1u);
  EXPECT_EQ(host.canvas.ops.size(), 1u);
}

TEST_F(About, OnlyAPressOnTheCheesePicksItUp) {
  DropTheCheese();
  const std::pair<std::pair<int, int>, int> presses[] = {
      {{315, 135}, 2}, {{300, 120}, 2}, {{316, 120}, 1}, {{300, 136}, 1}, {{299, 125}, 1}};
  for (const auto& [at, mode] : presses) {
    game.match.bonusMode = 1;
    dlg.OnLButtonDown(host, at.first, at.second);
    EXPECT_EQ(game.match.bonusMode, mode) << at.first << "," << at.second;
  }
}

TEST_F(About, DraggingLeavesATrailOfBlackSquares) {
  DropTheCheese();
  dlg.OnLButtonDown(host, 305, 125);
  dlg.OnMouseMove(host, 250, 100);
  dlg.OnMouseMove(host, 200, 90);
  EXPECT_EQ(std::make_pair(game.cheeseX, game.cheeseY), std::make_pair(200, 90));
  EXPECT_EQ(host.canvas.PictureAt(300, 120), pic::kHiddenGameB);
  EXPECT_EQ(host.canvas.PictureAt(250, 100), pic::kHiddenGameB);
  EXPECT_EQ(host.canvas.PictureAt(200, 90), pic::kHiddenGameA);

  // Let go outside the mouth: it lies where it was dropped, and a move only shows it again.
  dlg.OnLButtonUp(host, 200, 90);
  EXPECT_EQ(game.match.bonusMode, 1);
  host.canvas.Clear();
  dlg.OnMouseMove(host, 10, 10);
  ASSERT_EQ(host.canvas.ops.size(), 1u);
  EXPECT_EQ(host.canvas.PictureAt(200, 90), pic::kHiddenGameA);
  EXPECT_EQ(std::make_pair(game.cheeseX, game.cheeseY), std::make_pair(200, 90));
}

TEST_F(About, LettingGoInsideTheMouthFeedsTheWorm) {
  const std::pair<std::pair<int, int>, bool> releases[] = {{{59, 69}, true},  {{15, 32}, true},
                                                           {{60, 50}, false}, {{30, 70}, false},
                                                           {{14, 40}, false}, {{30, 31}, false}};
  for (const auto& [at, fed] : releases) {
    test::Sim fresh;
    CAboutDlg box(fresh.game, info);
    test::FakeScreenHost h;
    box.OnInitDialog(h);
    box.OnLButtonDown(h, 30, 50);
    box.OnLButtonUp(h, 30, 50);
    fresh.world.sound.played.clear();
    box.OnLButtonDown(h, 305, 125);
    box.OnMouseMove(h, at.first, at.second);
    box.OnLButtonUp(h, at.first, at.second);
    EXPECT_EQ(fresh.game.match.bonusMode, fed ? -1 : 1) << at.first << "," << at.second;
    if (!fed) continue;
    EXPECT_EQ(fresh.world.sound.played,
              (std::vector<test::PlayedCue>{{"sound\\worms\\eat1", true}}));
    ASSERT_EQ(fresh.world.ui.boxes.size(), 1u);
    EXPECT_EQ(fresh.world.ui.boxes[0].text, "YUM");
    EXPECT_EQ(fresh.world.ui.boxes[0].caption, "Gorlids Vrakka");
    EXPECT_EQ(fresh.world.ui.boxes[0].icon, MsgIcon::None);
    EXPECT_EQ(fresh.world.ui.boxes[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(fresh.game.match.pass, 5);
    EXPECT_EQ(std::make_pair(fresh.game.cheeseX, fresh.game.cheeseY), std::make_pair(0, 0));
  }
}

TEST_F(About, ACheeseLyingAnywhereIsFedByAReleaseOverTheMouth) {
  DropTheCheese();
  dlg.OnMouseMove(host, 40, 50);
  dlg.OnLButtonUp(host, 40, 50);  // a press elsewhere in the box, let go over the mouth
  EXPECT_EQ(game.match.bonusMode, -1);
  EXPECT_TRUE(Yum());
}

TEST_F(About, NothingButTheIconStartsTheGame) {
  Open();
  Drag({300, 120}, {30, 50});
  dlg.OnMouseMove(host, 100, 100);
  Tick(dlg, host);
  EXPECT_EQ(game.match.bonusMode, 0);
  EXPECT_TRUE(host.canvas.ops.empty());
  EXPECT_FALSE(Yum());
}

TEST_F(About, AfterTheFeastTheSplashGrowsEveryTickAndGoesOnAtTheNextOpening) {
  DropTheCheese();
  Drag({305, 125}, {40, 50});
  ASSERT_EQ(game.match.bonusMode, -1);
  host.canvas.Clear();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tick(dlg, host));
  ASSERT_EQ(host.canvas.ops.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const DrawOp& op = host.canvas.ops[i];
    EXPECT_EQ(op.kind, DrawOp::Stretched);
    EXPECT_EQ(op.id, pic::kSplash);
    EXPECT_EQ(std::make_tuple(op.x, op.y, op.w, op.h),
              std::make_tuple(0, 0, 10 * (i + 1), 5 * (i + 1)));
  }
  // The icon, the mouse and the box closing change nothing of it.
  Click(30, 50);
  Drag({5, 5}, {40, 50});
  EXPECT_EQ(sim.world.ui.boxes.size(), 1u);

  CAboutDlg again(game, info);
  test::FakeScreenHost second;
  again.OnInitDialog(second);
  Tick(again, second);
  ASSERT_EQ(second.canvas.ops.size(), 1u);
  EXPECT_EQ(std::make_pair(second.canvas.ops[0].w, second.canvas.ops[0].h), std::make_pair(40, 20));
}

TEST_F(About, PassFiveByPlayShowsTheGrowingPictureWithoutAnyCheese) {
  game.match.bonusMode = -1;  // reached by play
  Open();
  Click(30, 50);
  EXPECT_TRUE(sim.world.sound.played.empty());
  Tick(dlg, host);
  ASSERT_EQ(host.canvas.ops.size(), 1u);
  EXPECT_EQ(host.canvas.ops[0].id, pic::kSplash);
}

// A box closed while the cheese was being dragged: at the next opening the cheese follows the
// pointer without a pressed button, until the next release.
TEST_F(About, ADragGoesOnAcrossOpenings) {
  DropTheCheese();
  dlg.OnLButtonDown(host, 305, 125);
  dlg.OnMouseMove(host, 200, 100);
  CAboutDlg again(game, info);
  test::FakeScreenHost second;
  again.OnInitDialog(second);
  again.OnLButtonDown(second, 30, 50);  // the icon: nothing
  again.OnLButtonUp(second, 30, 50);
  EXPECT_EQ(game.match.bonusMode, 2);
  again.OnMouseMove(second, 150, 80);
  EXPECT_EQ(second.canvas.PictureAt(150, 80), pic::kHiddenGameA);
  again.OnLButtonUp(second, 150, 80);
  EXPECT_EQ(game.match.bonusMode, 1);
}

TEST_F(About, AfterFeedingTheNextSinglePlayerGameStartsAtPassFiveAndAMatchAtPassOne) {
  DropTheCheese();
  Drag({305, 125}, {40, 50});
  ASSERT_EQ(game.match.bonusMode, -1);

  // The levels go into a folder of this test's own.
  namespace fs = std::filesystem;
  const fs::path old = fs::current_path();
  const fs::path dir = fs::temp_directory_path() / "gv-about-pass5";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::current_path(dir);
  struct Back {
    fs::path old, dir;
    ~Back() {
      fs::current_path(old);
      fs::remove_all(dir);
    }
  } back{old, dir};

  const std::string level = test::WriteLevel("normal", test::LevelTextWith("normal"));
  sim.Setup("single", "normal", 1, {level});
  game.NewGame();
  EXPECT_EQ(game.match.pass, 5);
  EXPECT_EQ(game.worms[1].sprites, pic::kGreySet);

  const std::string large = test::WriteLevel("large", test::LevelTextWith("large"));
  sim.Setup("deathmatch", "large", 2, {large});
  game.NewGame();
  EXPECT_EQ(game.match.pass, 1);
  EXPECT_EQ(game.match.bonusMode, -1);
}

TEST(MountPoints, TheLongestMountAboveThePathOnAFolderBoundary) {
  const std::string table =
      "sysfs /sys sysfs rw 0 0\n"
      "/dev/sda1 / ext4 rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "/dev/sdb1 /home/ann/My\\040Games ext4 rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n";
  EXPECT_EQ(MountPointOf("/home/ann/gorlids", table), "/home");
  EXPECT_EQ(MountPointOf("/home/ann/My Games/gorlids", table), "/home/ann/My Games");
  EXPECT_EQ(MountPointOf("/home/ann/My Gamesx", table), "/home");
  EXPECT_EQ(MountPointOf("/homework", table), "/");
  EXPECT_EQ(MountPointOf("/home", table), "/home");
  EXPECT_EQ(MountPointOf("/opt/gorlids", ""), "/");
}

TEST(MachineInfo, ThisMachineAnswers) {
  PosixSystemInfo info;
  const auto memory = info.PhysicalMemory();
  ASSERT_TRUE(memory);
  EXPECT_GT(*memory, 0u);
  const auto disk = info.FreeSpace(".");
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->mountPoint.front(), '/');
  EXPECT_FALSE(info.FreeSpace("/no/such/folder/anywhere"));
}

}  // namespace
}  // namespace gv
