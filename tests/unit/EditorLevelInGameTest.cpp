// A level the level editor saved plays in the game: the game's level reader takes the editor's
// file as it is and finds every barrier in the cell where it was clicked.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/EditorDlg.h"
#include "editor/PosixFiles.h"
#include "support/SimFixture.h"

namespace gv::test {
namespace {

class NoView : public gvedit::EditorView {
 public:
  void DrawPicture(int, int, int) override {}
  void SetClientSize(int, int) override {}
  void SetTitle(const std::string&) override {}
  void Invalidate() override {}
  void Beep() override {}
};

// Save As answers with the one path the test names.
class SaveTo : public gvedit::EditorDialogs {
 public:
  explicit SaveTo(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> ChooseFileToOpen() override { return std::nullopt; }
  std::optional<std::string> ChooseFileToSave(const std::string&) override { return path_; }
  void ShowHelp() override {}
  void ShowAbout() override {}

 private:
  std::string path_;
};

// Makes a level in the editor by clicks, saves it as levels/<name>.gor (the name without its
// extension, as a sequence names it) and hands back the editor's grids.
struct EditedLevel {
  std::string name;
  gvedit::NormalGrid normal{};
  gvedit::LargeGrid large{};
};

EditedLevel MakeInEditor(const std::string& arena, const std::vector<std::pair<int, int>>& cells) {
  EditedLevel level;
  level.name = WriteLevel(arena, "");  // a name of this test's own in levels/
  std::filesystem::remove("levels/" + level.name + ".gor");
  NoView view;
  SaveTo dialogs("levels/" + level.name);  // the editor adds ".gor"
  gvedit::PosixFiles files;
  FakeUi ui;
  FakeSystem system;
  CRandom random;
  gvedit::CEditorDlg editor({view, dialogs, files, ui, system, random});
  editor.OnInitDialog();
  if (arena == "large")
    editor.NewLargeLevel();
  else
    editor.NewNormalLevel();
  for (auto [c, r] : cells) editor.PlaceBarrier(c * 16 + 5, r * 16 + 11);
  editor.SaveLevelAs();
  EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
  EXPECT_EQ(editor.fileName, "levels/" + level.name + ".gor");
  level.normal = editor.normalGrid;
  level.large = editor.largeGrid;
  return level;
}

TEST(EditorLevelInGame, NormalLevelLoadsCellForCell) {
  const EditedLevel level = MakeInEditor(
      "normal",
      {{1, 1}, {38, 1}, {1, 27}, {38, 27}, {18, 16}, {26, 14}, {12, 15}, {7, 9}, {7, 10}});
  Sim sim;
  sim.game.settings.arenaSize = "normal";
  sim.game.LoadLevel(level.name);
  EXPECT_TRUE(sim.world.ui.boxes.empty());
  int barriers = 0;
  for (int c = 1; c <= 39; ++c)
    for (int r = 1; r <= 29; ++r) {
      EXPECT_EQ(sim.game.normalGrid[c][r], level.normal[c][r]) << "cell (" << c << ", " << r << ")";
      barriers += sim.game.normalGrid[c][r] != 0;
    }
  EXPECT_EQ(barriers, 9);
  EXPECT_GE(sim.game.normalGrid[38][27], 1);
  std::filesystem::remove("levels/" + level.name + ".gor");
}

TEST(EditorLevelInGame, LargeLevelLoadsCellForCell) {
  const EditedLevel level =
      MakeInEditor("large", {{0, 0}, {49, 0}, {0, 34}, {49, 34}, {22, 9}, {26, 26}, {31, 17}});
  Sim sim;
  sim.game.settings.arenaSize = "large";
  sim.game.LoadLevel(level.name);
  EXPECT_TRUE(sim.world.ui.boxes.empty());
  int barriers = 0;
  for (int c = 0; c <= 49; ++c)
    for (int r = 0; r <= 36; ++r) {
      EXPECT_EQ(sim.game.largeGrid[c][r], level.large[c][r]) << "cell (" << c << ", " << r << ")";
      barriers += sim.game.largeGrid[c][r] != 0;
    }
  EXPECT_EQ(barriers, 7);
  std::filesystem::remove("levels/" + level.name + ".gor");
}

}  // namespace
}  // namespace gv::test
