// The level editor's window behaviour, headless: clicks and their refusals, drawing, the file
// commands with their save question, and the bytes of the files it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "editor/EditorDlg.h"
#include "editor/EditorPictures.h"
#include "editor/PosixFiles.h"
#include "support/FakePlatform.h"
#include "support/OddFiles.h"

namespace gvedit {
namespace {

using gv::MsgButtons;
using gv::MsgIcon;
using gv::MsgResult;

struct Drawn {
  int id, x, y;
  bool operator==(const Drawn&) const = default;
};

class FakeView : public EditorView {
 public:
  std::vector<Drawn> drawn;
  std::vector<std::pair<int, int>> sizes;
  std::string title;
  int beeps = 0, invalidations = 0;
  void DrawPicture(int id, int x, int y) override { drawn.push_back({id, x, y}); }
  void SetClientSize(int w, int h) override { sizes.emplace_back(w, h); }
  void SetTitle(const std::string& t) override { title = t; }
  void Invalidate() override { ++invalidations; }
  void Beep() override { ++beeps; }
};

class FakeDialogs : public EditorDialogs {
 public:
  std::optional<std::string> openAnswer, saveAnswer;  // what the user picks; nothing: Cancel
  std::vector<std::string> saveProposals;
  int opens = 0, helps = 0, abouts = 0;
  std::optional<std::string> ChooseFileToOpen() override {
    ++opens;
    return openAnswer;
  }
  std::optional<std::string> ChooseFileToSave(const std::string& proposed) override {
    saveProposals.push_back(proposed);
    return saveAnswer;
  }
  void ShowHelp() override { ++helps; }
  void ShowAbout() override { ++abouts; }
};

// Files in memory; a path in `unwritable` refuses writes.
class MemFiles : public EditorFiles {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> unwritable;
  std::vector<std::string> writes;
  std::optional<std::string> Read(const std::string& path, std::string& error) override {
    auto it = files.find(path);
    if (it == files.end()) {
      error = "No such file or directory";
      return std::nullopt;
    }
    return it->second;
  }
  bool Write(const std::string& path, const std::string& bytes, std::string& error) override {
    writes.push_back(path);
    if (unwritable.count(path)) {
      error = "Permission denied";
      return false;
    }
    files[path] = bytes;
    return true;
  }
  bool Exists(const std::string& path) override { return files.count(path) != 0; }
};

struct Editor {
  FakeView view;
  FakeDialogs dialogs;
  MemFiles files;
  gv::test::FakeUi ui;
  gv::test::FakeSystem system;
  gv::test::ScriptedRandom random;
  CEditorDlg dlg{{view, dialogs, files, ui, system, random}};
  Editor() { dlg.OnInitDialog(); }

  // A cell's value in the open arena.
  int At(int c, int r) const {
    return dlg.arenaType == "large" ? dlg.largeGrid[c][r] : dlg.normalGrid[c][r];
  }
  void ClickCell(int c, int r) { dlg.PlaceBarrier(c * 16 + 8, r * 16 + 8); }
};

// Compares file contents without printing thousands of zeros: where they first differ.
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return testing::AssertionSuccess();
  size_t i = 0;
  while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
  return testing::AssertionFailure()
         << "sizes " << actual.size() << " and " << expected.size() << ", first difference at byte "
         << i << ": \"" << actual.substr(i, 12) << "\" instead of \"" << expected.substr(i, 12)
         << "\"";
}

std::string Zeros(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "0 ";
  return s;
}

TEST(EditorStart, ShowsTheTitlePictureWithNoLevelOpen) {
  Editor e;
  EXPECT_EQ(e.dlg.arenaType, "none");
  EXPECT_EQ(e.dlg.fileName, "");
  EXPECT_TRUE(e.dlg.changesSaved);
  EXPECT_EQ(e.view.title, "Gorlids Vrakka LevEdit");
  EXPECT_EQ(e.view.sizes.back(), std::make_pair(175, 200));
  e.dlg.DrawLevel();
  EXPECT_EQ(e.view.drawn, (std::vector<Drawn>{{pic::kTitle, 0, 0}}));
}

TEST(EditorClicks, NormalArenaRefusesBorderAndStartZonesAndTakesTheRest) {
  struct Case {
    int c, r;
    bool placed;
  };
  const Case cases[] = {
      {18, 16, true},  {1, 1, true},    {38, 27, true}, {38, 1, true},  {1, 27, true},
      {0, 5, false},   {39, 5, false},  {5, 0, false},  {5, 28, false}, {5, 29, false},
      {18, 14, false}, {25, 14, false}, {17, 14, true}, {26, 14, true}, {13, 15, false},
      {20, 15, false}, {12, 15, true},  {21, 15, true}, {22, 15, true}, {18, 13, true},
      {40, 5, false},  {5, 30, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "cell (" << k.c << ", " << k.r << ")");
    Editor e;
    e.dlg.NewNormalLevel();
    e.dlg.changesSaved = true;
    e.view.drawn.clear();
    e.random.script = {3};
    e.ClickCell(k.c, k.r);
    EXPECT_FALSE(e.dlg.changesSaved) << "every click marks the level changed";
    EXPECT_EQ(e.view.beeps, k.placed ? 0 : 1);
    if (k.placed) {
      EXPECT_EQ(e.dlg.normalGrid[k.c][k.r], 4);
      EXPECT_EQ(e.view.drawn, (std::vector<Drawn>{{pic::kBarrier[4], k.c * 16, k.r * 16}}));
    } else {
      EXPECT_TRUE(e.view.drawn.empty());
      if (k.c < 40 && k.r < 30) {
        EXPECT_EQ(e.dlg.normalGrid[k.c][k.r], 0);
      }
    }
  }
}

TEST(EditorClicks, ThePartsPixelExamples) {
  Editor e;
  e.dlg.NewNormalLevel();
  e.dlg.PlaceBarrier(300, 230);  // column 18, row 14: worm 1's start
  EXPECT_EQ(e.view.beeps, 1);
  EXPECT_EQ(e.dlg.normalGrid[18][14], 0);
  e.dlg.PlaceBarrier(300, 260);  // column 18, row 16
  EXPECT_EQ(e.view.beeps, 1);
  EXPECT_GE(e.dlg.normalGrid[18][16], 1);
  EXPECT_LE(e.dlg.normalGrid[18][16], 6);
}

TEST(EditorClicks, LargeArenaHasNoBorderButFourStartZones) {
  struct Case {
    int x, y;
    bool placed;
  };
  std::vector<Case> cases = {{0, 0, true},
                             {799, 559, true},  // the last row the game shows
                             {8, 552, true},
                             // rows 35 and 36 lie below the game's window
                             {799, 591, false},
                             {8, 560, false},
                             {400, 580, false},
                             {800, 10, false},
                             {10, 592, false},
                             {-1, 10, false},
                             {10, -1, false},
                             {22 * 16, 9 * 16, true},
                             {26 * 16, 26 * 16, true},
                             {31 * 16, 17 * 16, true},
                             {17 * 16, 18 * 16, true}};
  for (int r = 10; r <= 17; ++r) cases.push_back({22 * 16 + 3, r * 16 + 3, false});
  for (int r = 18; r <= 25; ++r) cases.push_back({26 * 16 + 15, r * 16 + 15, false});
  for (int c = 23; c <= 30; ++c) cases.push_back({c * 16, 17 * 16, false});
  for (int c = 18; c <= 25; ++c) cases.push_back({c * 16, 18 * 16, false});
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "pixel (" << k.x << ", " << k.y << ")");
    Editor e;
    e.dlg.NewLargeLevel();
    e.view.drawn.clear();
    e.random.script = {5};
    e.dlg.PlaceBarrier(k.x, k.y);
    EXPECT_EQ(e.view.beeps, k.placed ? 0 : 1);
    if (k.placed) {
      EXPECT_EQ(e.dlg.largeGrid[k.x / 16][k.y / 16], 6);
      EXPECT_EQ(e.view.drawn,
                (std::vector<Drawn>{{pic::kBarrier[6], k.x / 16 * 16, k.y / 16 * 16}}));
    } else {
      EXPECT_TRUE(e.view.drawn.empty());
    }
  }
}

TEST(EditorClicks, WithNoLevelOpenEveryClickBeepsAndMarksChanged) {
  Editor e;
  for (auto [x, y] : {std::pair{0, 0}, {100, 100}, {300, 260}}) {
    e.dlg.PlaceBarrier(x, y);
    e.dlg.RemoveBarrier(x, y);
  }
  EXPECT_EQ(e.view.beeps, 6);
  EXPECT_FALSE(e.dlg.changesSaved);
  EXPECT_TRUE(e.view.drawn.empty());
  // Nothing is open, so nothing is asked when a new level replaces it.
  e.dlg.NewLargeLevel();
  EXPECT_TRUE(e.ui.boxes.empty());
}

TEST(EditorClicks, EachPlacedBarrierGetsARandomPictureAndRightClickClears) {
  Editor e;
  e.dlg.NewNormalLevel();
  e.view.drawn.clear();
  e.random.script = {0, 1, 2, 3, 4, 5, 6 * 1000 + 2};
  for (int v = 1; v <= 6; ++v) {
    e.ClickCell(v, 3);
    EXPECT_EQ(e.dlg.normalGrid[v][3], v);
    EXPECT_EQ(e.view.drawn.back(), (Drawn{pic::kBarrier[v], v * 16, 48}));
  }
  e.ClickCell(1, 3);  // a second click gives the barrier a new picture
  EXPECT_EQ(e.dlg.normalGrid[1][3], 3);
  EXPECT_EQ(e.view.drawn.back(), (Drawn{143, 16, 48}));
  EXPECT_EQ(std::vector<int>(pic::kBarrier.begin() + 1, pic::kBarrier.end()),
            (std::vector<int>{146, 142, 143, 144, 145, 141}));

  e.dlg.RemoveBarrier(16 + 15, 48 + 15);
  EXPECT_EQ(e.dlg.normalGrid[1][3], 0);
  EXPECT_EQ(e.view.drawn.back(), (Drawn{pic::kFloor, 16, 48}));
  e.dlg.changesSaved = true;
  e.dlg.RemoveBarrier(20 * 16, 20 * 16);  // open floor stays open and still counts as a change
  EXPECT_EQ(e.view.drawn.back(), (Drawn{pic::kFloor, 320, 320}));
  EXPECT_FALSE(e.dlg.changesSaved);
  e.dlg.RemoveBarrier(300, 230);  // the start zones refuse right clicks as well
  EXPECT_EQ(e.view.beeps, 1);
}

TEST(EditorDrawing, NormalArenaCellsThenBordersThenMarkers) {
  Editor e;
  e.dlg.NewNormalLevel();
  e.dlg.normalGrid[1][1] = 2;
  e.dlg.normalGrid[39][29] = 6;
  e.dlg.normalGrid[5][5] = 9;  // no barrier picture for these two
  e.dlg.normalGrid[6][5] = -3;
  e.view.drawn.clear();
  e.dlg.DrawLevel();
  ASSERT_EQ(e.view.drawn.size(), 39u * 29u + 6u);
  EXPECT_EQ(e.view.drawn[0], (Drawn{142, 16, 16}));
  EXPECT_EQ(e.view.drawn[1], (Drawn{pic::kFloor, 16, 32}));  // down the column first
  EXPECT_EQ(e.view.drawn[39 * 29 - 1], (Drawn{141, 624, 464}));
  const std::vector<Drawn> tail(e.view.drawn.end() - 6, e.view.drawn.end());
  EXPECT_EQ(tail, (std::vector<Drawn>{{149, 0, 0},
                                      {149, 624, 0},
                                      {147, 0, 0},
                                      {147, 0, 448},
                                      {133, 288, 224},
                                      {134, 240, 240}}));
  int odd = 0;
  for (const Drawn& d : e.view.drawn)
    if (d.id == pic::kOddValue) {
      ++odd;
      EXPECT_TRUE((d == Drawn{pic::kOddValue, 80, 80}) || (d == Drawn{pic::kOddValue, 96, 80}));
    }
  EXPECT_EQ(odd, 2);
  EXPECT_EQ(e.view.sizes.back(), std::make_pair(640, 480)) << "the whole arena is visible";
}

TEST(EditorDrawing, LargeArenaEveryCellAndFourMarkers) {
  Editor e;
  e.dlg.NewLargeLevel();
  e.dlg.largeGrid[0][0] = 1;
  e.dlg.largeGrid[49][34] = 1000;
  e.dlg.largeGrid[49][36] = 2;  // below the game's window: dimmed whatever it holds, and kept
  e.view.drawn.clear();
  e.dlg.DrawLevel();
  ASSERT_EQ(e.view.drawn.size(), 50u * 37u + 4u);
  EXPECT_EQ(e.view.drawn[0], (Drawn{146, 0, 0}));
  EXPECT_EQ(e.view.drawn[50 * 37 - 3], (Drawn{pic::kOddValue, 784, 544}));
  EXPECT_EQ(e.view.drawn[50 * 37 - 2], (Drawn{pic::kOutside, 784, 560}));
  EXPECT_EQ(e.view.drawn[50 * 37 - 1], (Drawn{pic::kOutside, 784, 576}));
  EXPECT_EQ(e.view.drawn[35], (Drawn{pic::kOutside, 0, 560}));
  EXPECT_EQ(e.dlg.largeGrid[49][36], 2);
  const std::vector<Drawn> tail(e.view.drawn.end() - 4, e.view.drawn.end());
  EXPECT_EQ(tail, (std::vector<Drawn>{
                      {133, 368, 272}, {134, 320, 288}, {132, 352, 192}, {135, 416, 288}}));
  EXPECT_EQ(e.view.sizes.back(), std::make_pair(800, 592));
}

TEST(EditorFiles, NewLevelsSaveAsTheWordCrLfAndOneSpaceAfterEveryNumber) {
  Editor e;
  e.dlg.NewNormalLevel();
  e.dialogs.saveAnswer = "/levels/empty.gor";
  e.dlg.SaveLevel();  // an Untitled level goes through Save As
  EXPECT_EQ(e.dialogs.saveProposals, (std::vector<std::string>{"Untitled"}));
  EXPECT_TRUE(SameBytes(e.files.files.at("/levels/empty.gor"), "normal\r\n" + Zeros(1131)));
  EXPECT_EQ(e.dlg.fileName, "/levels/empty.gor");
  EXPECT_EQ(e.view.title, "/levels/empty.gor");
  EXPECT_TRUE(e.dlg.changesSaved);

  e.dlg.NewLargeLevel();
  e.dialogs.saveAnswer = "/levels/big.gor";
  e.dlg.SaveLevelAs();
  EXPECT_TRUE(SameBytes(e.files.files.at("/levels/big.gor"), "large\r\n" + Zeros(1850)));
}

TEST(EditorFiles, NumbersRunDownEachColumn) {
  Editor e;
  e.dlg.NewNormalLevel();
  e.random.script = {0, 1, 2};
  e.ClickCell(1, 2);    // the second number
  e.ClickCell(2, 1);    // the 30th
  e.ClickCell(38, 27);  // column 38 starts at number 37 * 29 + 1
  e.dialogs.saveAnswer = "/l.gor";
  e.dlg.SaveLevelAs();
  std::string expected = "normal\r\n";
  for (int k = 1; k <= 1131; ++k)
    expected += k == 2 ? "1 " : k == 30 ? "2 " : k == 37 * 29 + 27 ? "3 " : "0 ";
  EXPECT_TRUE(SameBytes(e.files.files.at("/l.gor"), expected));

  e.dlg.NewLargeLevel();
  e.random.script = {5};
  e.dlg.PlaceBarrier(16, 0);  // column 1, row 0: number 38
  e.dialogs.saveAnswer = "/b.gor";
  e.dlg.SaveLevelAs();
  std::string large = "large\r\n";
  for (int k = 1; k <= 1850; ++k) large += k == 38 ? "6 " : "0 ";
  EXPECT_TRUE(SameBytes(e.files.files.at("/b.gor"), large));
}

TEST(EditorFiles, DefaultExtensionIsLowerCaseGorAndReplacingAFileIsAsked) {
  struct Case {
    std::string chosen, written;
  };
  const Case cases[] = {
      {"/home/p/mine", "/home/p/mine.gor"},     {"/home/p/mine.GOR", "/home/p/mine.GOR"},
      {"/home/p/mine.gor", "/home/p/mine.gor"}, {"/home/p/my.level", "/home/p/my.level"},
      {"/home/p.d/mine", "/home/p.d/mine.gor"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.chosen);
    Editor e;
    e.dlg.NewNormalLevel();
    e.dialogs.saveAnswer = k.chosen;
    e.dlg.SaveLevelAs();
    EXPECT_EQ(e.files.writes, (std::vector<std::string>{k.written}));
    EXPECT_EQ(e.dlg.fileName, k.written);
  }

  Editor e;
  e.files.files["/p/old.gor"] = "keep";
  e.dlg.NewNormalLevel();
  e.dialogs.saveAnswer = "/p/old";
  e.ui.answers = {MsgResult::No};
  e.dlg.SaveLevelAs();
  ASSERT_EQ(e.ui.boxes.size(), 1u);
  EXPECT_EQ(e.ui.boxes[0].text, "/p/old.gor already exists.\nDo you want to replace it?");
  EXPECT_TRUE(SameBytes(e.files.files.at("/p/old.gor"), "keep"));
  EXPECT_EQ(e.dlg.fileName, "Untitled");
  e.ui.answers = {MsgResult::Yes};
  e.dlg.SaveLevelAs();
  EXPECT_TRUE(SameBytes(e.files.files.at("/p/old.gor"), "normal\r\n" + Zeros(1131)));
}

TEST(EditorFiles, ASaveThatCannotBeWrittenIsReportedAndKeepsTheChanges) {
  Editor e;
  e.files.files["/ro/level.gor"] = "normal\r\n" + Zeros(1131);
  e.dialogs.openAnswer = "/ro/level.gor";
  e.dlg.LoadLevel();
  e.files.unwritable.insert("/ro/level.gor");
  e.ClickCell(5, 5);
  e.dlg.SaveLevel();
  ASSERT_EQ(e.ui.boxes.size(), 1u);
  EXPECT_EQ(e.ui.boxes[0].caption, "Can't Save");
  EXPECT_EQ(e.ui.boxes[0].icon, MsgIcon::Stop);
  EXPECT_NE(e.ui.boxes[0].text.find("/ro/level.gor"), std::string::npos);
  EXPECT_NE(e.ui.boxes[0].text.find("Permission denied"), std::string::npos);
  EXPECT_FALSE(e.dlg.changesSaved);
  EXPECT_TRUE(SameBytes(e.files.files.at("/ro/level.gor"), "normal\r\n" + Zeros(1131)));

  // Save As to a place that refuses keeps the level's own name.
  e.files.unwritable.insert("/ro/other.gor");
  e.dialogs.saveAnswer = "/ro/other.gor";
  e.dlg.SaveLevelAs();
  EXPECT_EQ(e.dlg.fileName, "/ro/level.gor");
  EXPECT_EQ(e.view.title, "/ro/level.gor");
  EXPECT_FALSE(e.dlg.changesSaved);

  // Leaving asks; Yes, and the save fails: the editor stays, with the work.
  e.ui.boxes.clear();
  e.ui.answers = {MsgResult::Yes};
  EXPECT_NO_THROW(e.dlg.ExitEditor());
  ASSERT_EQ(e.ui.boxes.size(), 2u);
  EXPECT_EQ(e.ui.boxes[1].caption, "Can't Save");
  EXPECT_FALSE(e.dlg.changesSaved);
  e.ui.answers = {MsgResult::Yes};
  EXPECT_FALSE(e.dlg.OnDestroy());
  e.ui.answers = {MsgResult::Yes};
  e.dlg.NewLargeLevel();
  EXPECT_EQ(e.dlg.arenaType, "normal") << "a failed save must not let a new level replace it";
  e.ui.answers = {MsgResult::No};
  EXPECT_TRUE(e.dlg.OnDestroy());
}

TEST(EditorFiles, NothingToSaveWithNoLevelOpen) {
  Editor e;
  e.dlg.SaveLevel();
  e.dlg.SaveLevelAs();
  // After a failed load the file's name is kept, but there is no level to write into it.
  e.files.files["/x/notes.txt"] = "hello\r\nworld";
  e.dialogs.openAnswer = "/x/notes.txt";
  e.dlg.LoadLevel();
  EXPECT_EQ(e.dlg.fileName, "/x/notes.txt");
  e.dlg.SaveLevel();
  e.dlg.SaveLevelAs();
  ASSERT_EQ(e.ui.boxes.size(), 5u);
  for (int i : {0, 1, 3, 4}) {
    EXPECT_EQ(e.ui.boxes[i].text, "Nothing to save!");
    EXPECT_EQ(e.ui.boxes[i].caption, "Can't Save");
    EXPECT_EQ(e.ui.boxes[i].icon, MsgIcon::Stop);
  }
  EXPECT_TRUE(e.files.writes.empty());
  EXPECT_TRUE(e.dialogs.saveProposals.empty());
  EXPECT_TRUE(SameBytes(e.files.files.at("/x/notes.txt"), "hello\r\nworld"));
}

TEST(EditorFiles, LoadReadsAnyWhitespaceAndFillsColumnByColumn) {
  Editor e;
  e.dlg.NewLargeLevel();
  e.dlg.largeGrid[3][3] = 5;  // a new level or load clears both grids
  e.ui.answers = {MsgResult::No};
  e.files.files["/l/a.gor"] = "normal\n  1\t2\r\n\n 9 -4 0\n";
  e.dialogs.openAnswer = "/l/a.gor";
  e.view.sizes.clear();
  e.dlg.LoadLevel();
  EXPECT_EQ(e.dlg.arenaType, "normal");
  EXPECT_EQ(e.dlg.fileName, "/l/a.gor");
  EXPECT_EQ(e.view.title, "/l/a.gor");
  EXPECT_TRUE(e.dlg.changesSaved);
  EXPECT_EQ(e.view.sizes, (std::vector<std::pair<int, int>>{{640, 480}}));
  EXPECT_EQ(e.dlg.normalGrid[1][1], 1);
  EXPECT_EQ(e.dlg.normalGrid[1][2], 2);
  EXPECT_EQ(e.dlg.normalGrid[1][3], 9);  // odd values are kept as they are...
  EXPECT_EQ(e.dlg.normalGrid[1][4], -4);
  EXPECT_EQ(e.dlg.normalGrid[1][6], 0);  // ...and cells the file does not reach are open
  EXPECT_EQ(e.dlg.largeGrid[3][3], 0);
  e.dlg.SaveLevel();  // ...and written back unchanged
  EXPECT_TRUE(SameBytes(e.files.files.at("/l/a.gor"), "normal\r\n1 2 9 -4 0 " + Zeros(1126)));

  // Garbage ends the numbers; what follows is ignored.
  e.files.files["/l/b.gor"] = "large\r\n3 3 x 4 4";
  e.dialogs.openAnswer = "/l/b.gor";
  e.dlg.LoadLevel();
  EXPECT_EQ(e.dlg.largeGrid[0][1], 3);
  EXPECT_EQ(e.dlg.largeGrid[0][2], 0);
}

TEST(EditorFiles, AFirstLineOtherThanTheTwoArenaWordsIsNotALevel) {
  for (const std::string word : {"Large", "NORMAL", "normal ", "", "large arena", "1 2 3"}) {
    SCOPED_TRACE("first line \"" + word + "\"");
    Editor e;
    e.dlg.NewNormalLevel();
    e.dlg.normalGrid[4][4] = 3;
    e.dlg.changesSaved = true;
    e.files.files["/l/x.gor"] = word + "\r\n1 1 1";
    e.dialogs.openAnswer = "/l/x.gor";
    e.dlg.LoadLevel();
    ASSERT_EQ(e.ui.boxes.size(), 1u);
    EXPECT_EQ(e.ui.boxes[0].caption, "Unable to open");
    EXPECT_EQ(e.ui.boxes[0].text, "File is either corrupt or not a Gorlids Vrakka level file");
    EXPECT_EQ(e.ui.boxes[0].icon, MsgIcon::Stop);
    EXPECT_EQ(e.dlg.arenaType, "none");
    EXPECT_EQ(e.view.sizes.back(), std::make_pair(175, 200)) << "the title picture returns";
    EXPECT_EQ(e.dlg.fileName, "/l/x.gor");
    EXPECT_EQ(e.view.title, "/l/x.gor");
    EXPECT_EQ(e.dlg.normalGrid[4][4], 3) << "the grids keep their contents";
    EXPECT_TRUE(e.dlg.changesSaved);
  }
}

TEST(EditorFiles, CancelledOrTooLongChoicesChangeNothing) {
  Editor e;
  e.dlg.NewNormalLevel();
  e.dlg.changesSaved = true;
  e.dlg.LoadLevel();  // no answer: Cancel
  e.dlg.SaveLevelAs();
  EXPECT_EQ(e.dlg.fileName, "Untitled");
  EXPECT_EQ(e.dlg.arenaType, "normal");
  EXPECT_TRUE(e.files.writes.empty());

  const std::string longest = "/" + std::string(495, 'a') + ".gor";  // 500 characters
  e.dialogs.saveAnswer = longest;
  e.dlg.SaveLevelAs();
  EXPECT_EQ(e.files.writes, (std::vector<std::string>{longest}));
  e.dialogs.saveAnswer = "/" + std::string(496, 'a');  // 501 once ".gor" is added
  e.dlg.SaveLevelAs();
  EXPECT_EQ(e.files.writes.size(), 1u);
  ASSERT_EQ(e.ui.boxes.size(), 1u);
  EXPECT_EQ(e.ui.boxes[0].caption, "Save As");
  e.files.files["/" + std::string(500, 'b')] = "normal\r\n";
  e.dialogs.openAnswer = "/" + std::string(500, 'b');
  e.dlg.LoadLevel();
  EXPECT_EQ(e.dlg.fileName, longest);
  EXPECT_EQ(e.ui.boxes.size(), 2u);
}

TEST(EditorSaveQuestion, AskedBeforeUnsavedChangesAreLost) {
  struct Case {
    const char* command;
    std::function<void(Editor&)> run;
  };
  const Case cases[] = {
      {"new normal", [](Editor& e) { e.dlg.NewNormalLevel(); }},
      {"new large", [](Editor& e) { e.dlg.NewLargeLevel(); }},
      {"load", [](Editor& e) { e.dlg.LoadLevel(); }},
      {"drop", [](Editor& e) { e.dlg.DropFile("/l/other.gor"); }},
      {"close box", [](Editor& e) { EXPECT_TRUE(e.dlg.OnDestroy()); }},
      {"exit",
       [](Editor& e) {
         try {
           e.dlg.ExitEditor();
           ADD_FAILURE() << "Exit did not end the program";
         } catch (const gv::ProcessExit& exit) {
           EXPECT_EQ(exit.code, 1);
         }
       }},
  };
  for (const Case& k : cases)
    for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
      SCOPED_TRACE(std::string(k.command) + (answer == MsgResult::Yes ? ", Yes" : ", No"));
      Editor e;
      e.files.files["/l/mine.gor"] = "normal\r\n" + Zeros(1131);
      e.files.files["/l/other.gor"] = "large\r\n" + Zeros(1850);
      e.dialogs.openAnswer = "/l/mine.gor";
      e.dlg.LoadLevel();
      EXPECT_TRUE(e.ui.boxes.empty()) << "nothing to ask at first";
      e.random.script = {0};
      e.ClickCell(2, 2);
      e.dialogs.openAnswer = "/l/other.gor";
      e.ui.answers = {answer};
      k.run(e);
      ASSERT_EQ(e.ui.boxes.size(), 1u);
      EXPECT_EQ(e.ui.boxes[0].caption, "Save");
      EXPECT_EQ(e.ui.boxes[0].text, "Would you like to save changes made?");
      EXPECT_EQ(e.ui.boxes[0].buttons, MsgButtons::YesNo);
      const std::string changed = "normal\r\n" + Zeros(30) + "1 " + Zeros(1100);
      EXPECT_TRUE(SameBytes(e.files.files.at("/l/mine.gor"),
                            answer == MsgResult::Yes ? changed : "normal\r\n" + Zeros(1131)));
    }
}

TEST(EditorSaveQuestion, NotAskedWhenEverythingIsSaved) {
  Editor e;
  e.dlg.NewNormalLevel();
  e.dialogs.saveAnswer = "/l/a.gor";
  e.dlg.SaveLevelAs();
  e.dlg.NewLargeLevel();  // saved: no question
  EXPECT_TRUE(e.ui.boxes.empty());
  e.ui.answers = {MsgResult::No};
  e.dlg.NewNormalLevel();  // the new large level counts as changed
  EXPECT_EQ(e.ui.boxes.size(), 1u);
  e.ui.boxes.clear();
  // Exit asks once; the closing window that follows asks no more.
  e.ui.answers = {MsgResult::No};
  EXPECT_THROW(e.dlg.ExitEditor(), gv::ProcessExit);
  EXPECT_TRUE(e.dlg.changesSaved);
  EXPECT_TRUE(e.dlg.OnDestroy());
  EXPECT_EQ(e.ui.boxes.size(), 1u);
}

TEST(EditorDrop, TheOpenLevelIsSavedToItsOwnFileThenTheDroppedOneLoads) {
  Editor e;
  e.files.files["/l/mine.gor"] = "normal\r\n" + Zeros(1131);
  e.files.files["/l/dropped.gor"] = "large\r\n7 ";
  e.dialogs.openAnswer = "/l/mine.gor";
  e.dlg.LoadLevel();
  e.random.script = {1};
  e.ClickCell(1, 1);
  e.ui.answers = {MsgResult::Yes};
  e.dlg.DropFile("/l/dropped.gor");
  EXPECT_TRUE(SameBytes(e.files.files.at("/l/mine.gor"), "normal\r\n2 " + Zeros(1130)));
  EXPECT_EQ(e.dlg.arenaType, "large");
  EXPECT_EQ(e.dlg.fileName, "/l/dropped.gor");
  EXPECT_EQ(e.dlg.largeGrid[0][0], 7);
  EXPECT_FALSE(e.dlg.changesSaved) << "a dropped level counts as changed";
  e.ui.answers = {MsgResult::No};
  e.dlg.NewNormalLevel();
  EXPECT_EQ(e.ui.boxes.size(), 2u);

  e.dlg.changesSaved = true;
  e.dlg.DropFile("");  // no path: nothing happens
  EXPECT_EQ(e.dlg.arenaType, "normal");
  e.dlg.DropFile("/l/missing.gor");
  EXPECT_EQ(e.ui.boxes.back().caption, "Unable to open");
  EXPECT_NE(e.ui.boxes.back().text.find("No such file or directory"), std::string::npos);
  EXPECT_EQ(e.dlg.arenaType, "none");
}

TEST(EditorCommandLine, TheNamedFileOpensAsLoadOpensIt) {
  Editor e;
  e.files.files["/l/named.gor"] = "large\r\n4 ";
  e.dlg.OpenFile("/l/named.gor");
  EXPECT_EQ(e.dlg.arenaType, "large");
  EXPECT_EQ(e.view.title, "/l/named.gor");
  EXPECT_EQ(e.dlg.largeGrid[0][0], 4);
  EXPECT_TRUE(e.dlg.changesSaved);
  EXPECT_EQ(e.dialogs.opens, 0);
  EXPECT_TRUE(e.ui.boxes.empty());
}

TEST(EditorDialogs, HelpAndAboutShowTheirBoxes) {
  Editor e;
  e.dlg.OnHelp();
  e.dlg.OnAbout();
  EXPECT_EQ(e.dialogs.helps, 1);
  EXPECT_EQ(e.dialogs.abouts, 1);
}

// Every shipped level goes through the editor unchanged: its layout is the editor's own.
TEST(EditorShippedLevels, LoadAndSaveChangesNoByte) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("gv-editor-roundtrip-" + std::to_string(getpid()));
  fs::create_directories(dir);
  PosixFiles disk;
  int levels = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(GV_SOURCE_DIR) / "data" / "levels")) {
    if (entry.path().extension() != ".gor") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++levels;
    Editor e;
    std::string error;
    const auto original = disk.Read(entry.path().string(), error);
    ASSERT_TRUE(original) << error;
    e.files.files["/in.gor"] = *original;
    e.dialogs.openAnswer = "/in.gor";
    e.dlg.LoadLevel();
    EXPECT_NE(e.dlg.arenaType, "none");
    e.dialogs.saveAnswer = (dir / entry.path().filename()).string();
    e.dlg.SaveLevelAs();
    EXPECT_TRUE(e.ui.boxes.empty());
    // Through the real file system as well.
    CEditorDlg onDisk({e.view, e.dialogs, disk, e.ui, e.system, e.random});
    e.dialogs.openAnswer = entry.path().string();
    onDisk.LoadLevel();
    onDisk.SaveLevelAs();
    const auto written = disk.Read(*e.dialogs.saveAnswer, error);
    ASSERT_TRUE(written) << error;
    EXPECT_TRUE(SameBytes(*written, *original)) << "the editor rewrote the level differently";
    EXPECT_TRUE(SameBytes(e.files.files.at(*e.dialogs.saveAnswer), *original));
  }
  EXPECT_EQ(levels, 13);
  fs::remove_all(dir);
}

TEST(EditorPosixFiles, WritesWholeOrNotAtAll) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("gv-editor-files-" + std::to_string(getpid()));
  fs::create_directories(dir);
  PosixFiles disk;
  std::string error;
  const std::string path = (dir / "a.gor").string();
  ASSERT_TRUE(disk.Write(path, "one", error)) << error;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(disk.Write(path, "two", error)) << error;
  EXPECT_EQ(disk.Read(path, error).value_or(""), "two");
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
      << "a save keeps the file's permissions";

  EXPECT_FALSE(disk.Write((dir / "missing" / "b.gor").string(), "x", error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(disk.Write(dir.string(), "x", error));
  EXPECT_EQ(error, "Is a directory");
  EXPECT_FALSE(disk.Read((dir / "none.gor").string(), error));
  EXPECT_EQ(error, "No such file or directory");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
  fs::remove_all(dir);
}

// Whatever stands where a level is opened and saved, the editor never hangs, never reads without
// limit and never writes anything but the file the user meant: it opens the level, or says
// "Unable to open" with the reason; it saves to the file a link names (the link stays), or says
// "Can't Save" with the reason and leaves the file and the editor's level as they were.
TEST(EditorOddFiles, OpenAndSaveGiveTheLevelOrTheReason) {
  using gv::test::Odd;
  struct Row {
    Odd odd;
    std::string openReason;  // empty: the level opens
    std::string saveReason;  // empty: the level is saved
    std::string savedAt;     // what the name holds after the save
    bool savedOutside;       // the file outside got the level
  };
  const std::string level = "normal\r\n" + Zeros(1131);
  const std::string kNoFile = "No such file or directory";
  const std::string kNotFile = "Not a regular file";
  const std::string kTooLarge = "File too large (a level file has at most 64 KB)";
  const std::string saved = "the new level";  // stands for the level saved
  const std::vector<Row> rows = {
      {Odd::Regular, "", "", saved, false},
      {Odd::Nothing, kNoFile, "", saved, false},
      {Odd::Fifo, kNotFile, kNotFile, "fifo", false},
      {Odd::LinkToZero, kNotFile, kNotFile, "link", false},
      {Odd::LinkOutside, "", "", "link", true},
      {Odd::RelativeLink, "", "", "link", false},
      {Odd::Folder, "Is a directory", "Is a directory", "dir", false},
      {Odd::CapPlusOne, kTooLarge, "", saved, false},
      {Odd::Sparse1G, kTooLarge, "", saved, false},
      {Odd::Dangling, kNoFile, "", "link", false},
      {Odd::Device, kNotFile, kNotFile, "device", false},
      {Odd::Forbidden, "Permission denied", "Permission denied", "file:" + level, false},
  };
  ASSERT_EQ(rows.size(), gv::test::EveryOdd().size());
  gv::test::OddPlace place;
  place.regularBytes = level;
  place.outsideBytes = level;
  const std::string at = place.folder + "/odd.gor";
  for (const Row& row : rows) {
    SCOPED_TRACE(gv::test::OddName(row.odd));
    place.Reset();
    place.Make(row.odd, at, PosixFiles::kMaxLevelBytes);
    PosixFiles disk(place.calls);
    Editor e;
    CEditorDlg dlg({e.view, e.dialogs, disk, e.ui, e.system, e.random});
    dlg.OpenFile(at);
    if (row.openReason.empty()) {
      EXPECT_TRUE(e.ui.boxes.empty()) << e.ui.boxes[0].text;
      EXPECT_EQ(dlg.arenaType, "normal");
    } else {
      ASSERT_EQ(e.ui.boxes.size(), 1u);
      EXPECT_EQ(e.ui.boxes[0].caption, "Unable to open");
      EXPECT_EQ(e.ui.boxes[0].text, "\"" + at + "\" cannot be read: " + row.openReason);
      EXPECT_EQ(dlg.arenaType, "none");
    }
    EXPECT_EQ(dlg.fileName, at);

    // A level of its own, saved to the name.
    e.ui.boxes.clear();
    dlg.NewNormalLevel();
    dlg.PlaceBarrier(5 * 16 + 8, 5 * 16 + 8);
    dlg.fileName = at;
    dlg.SaveLevel();
    if (row.saveReason.empty()) {
      EXPECT_TRUE(e.ui.boxes.empty()) << e.ui.boxes[0].text;
      EXPECT_TRUE(dlg.changesSaved);
      EXPECT_EQ(gv::ReadFileCapped(at, PosixFiles::kMaxLevelBytes).bytes,
                FormatLevel("normal", dlg.normalGrid, dlg.largeGrid));
    } else {
      ASSERT_EQ(e.ui.boxes.size(), 1u);
      EXPECT_EQ(e.ui.boxes[0].caption, "Can't Save");
      EXPECT_EQ(e.ui.boxes[0].text,
                "The level could not be saved to \"" + at + "\":\n" + row.saveReason);
      EXPECT_FALSE(dlg.changesSaved);
      EXPECT_NE(dlg.normalGrid[5][5], 0) << "the level is kept";
    }
    const std::string newLevel = "file:" + FormatLevel("normal", dlg.normalGrid, dlg.largeGrid);
    EXPECT_EQ(gv::test::OddPlace::At(at), row.savedAt == saved ? newLevel : row.savedAt);
    EXPECT_EQ(gv::test::OddPlace::At(place.outside), row.savedOutside ? newLevel : "file:" + level);
  }
}

// A level with a name as long as the file system takes (255 characters) saves back under it.
TEST(EditorOddFiles, TheLongestNamesSaveBack) {
  gv::test::OddPlace place;
  for (size_t length : {249u, 255u}) {
    const std::string path = place.folder + "/" + std::string(length - 4, 'n') + ".gor";
    ASSERT_TRUE(gv::WriteBinaryFile(path, "normal\r\n" + Zeros(1131)));
    PosixFiles disk;
    Editor e;
    CEditorDlg dlg({e.view, e.dialogs, disk, e.ui, e.system, e.random});
    dlg.OpenFile(path);
    dlg.PlaceBarrier(5 * 16 + 8, 5 * 16 + 8);
    dlg.SaveLevel();
    EXPECT_TRUE(e.ui.boxes.empty()) << length << ": " << e.ui.boxes[0].text;
    EXPECT_EQ(gv::ReadBinaryFile(path).value_or(""),
              FormatLevel("normal", dlg.normalGrid, dlg.largeGrid));
  }
}

// The file may be written but its folder takes no new file: the save says so and changes nothing.
TEST(EditorOddFiles, AFolderThatTakesNoNewFileIsSaid) {
  gv::test::OddPlace place;
  const std::string path = place.folder + "/mine.gor";
  const std::string old = "normal\r\n" + Zeros(1131);
  ASSERT_TRUE(gv::WriteBinaryFile(path, old));
  place.calls.lockedFolders.insert(place.folder);
  PosixFiles disk(place.calls);
  Editor e;
  CEditorDlg dlg({e.view, e.dialogs, disk, e.ui, e.system, e.random});
  dlg.OpenFile(path);
  dlg.PlaceBarrier(5 * 16 + 8, 5 * 16 + 8);
  dlg.SaveLevel();
  ASSERT_EQ(e.ui.boxes.size(), 1u);
  EXPECT_EQ(e.ui.boxes[0].caption, "Can't Save");
  EXPECT_NE(e.ui.boxes[0].text.find("its folder does not let a new file be made"),
            std::string::npos)
      << e.ui.boxes[0].text;
  EXPECT_EQ(gv::ReadBinaryFile(path).value_or(""), old);
}

}  // namespace
}  // namespace gvedit
