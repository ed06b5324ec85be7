// The dialogs at the end of a game: name entry, first-place message and the match board.
#include <gtest/gtest.h>

#include "game/dialogs/HighscoreBoardDlg.h"
#include "game/dialogs/NameEntryDlg.h"
#include "game/dialogs/TopMessageDlg.h"
#include "platform/KeyCodes.h"
#include "support/FakePlatform.h"

namespace gv::test {
namespace {

TEST(NameEntryDlg, TheDefaultNameIsTheUserNameWhenItFitsTwentyCharacters) {
  struct Case {
    std::string user, shown;
  };
  for (const Case& c : {Case{"tester", "tester"}, Case{std::string(19, 'a'), std::string(19, 'a')},
                        Case{std::string(20, 'a'), "Gorlids"},
                        Case{std::string(25, 'a'), "Gorlids"}, Case{"", "Gorlids"}}) {
    FakeWorld world;
    world.system.userName = c.user;
    CNameEntryDlg dlg(world.system, world.sound, world.ui);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.playerName, c.shown) << c.user;
  }
}

TEST(NameEntryDlg, AnEmptyNameIsRefusedEveryTimeAndEscapeGivesGorlids) {
  FakeWorld world;
  CNameEntryDlg dlg(world.system, world.sound, world.ui);
  dlg.OnInitDialog();
  EXPECT_FALSE(dlg.OnOk(""));
  EXPECT_FALSE(dlg.OnOk(""));
  ASSERT_EQ(world.ui.boxes.size(), 2u);
  EXPECT_EQ(world.ui.boxes[1].caption, "You fool!");
  EXPECT_EQ(world.ui.boxes[1].text, "Please ENTER YOUR NAME!");
  EXPECT_EQ(world.ui.boxes[1].icon, MsgIcon::None);
  EXPECT_EQ(world.ui.boxes[1].buttons, MsgButtons::Ok);
  EXPECT_EQ(world.sound.played,
            (std::vector<PlayedCue>{{"sound\\mk\\fool", false}, {"sound\\mk\\fool", false}}));
  // The field was read empty; leaving now by Escape hands back the stand-in name.
  dlg.OnDestroy();
  EXPECT_EQ(dlg.playerName, "Gorlids");
}

TEST(NameEntryDlg, OkTakesTheTypedNameEscapeKeepsTheDefault) {
  FakeWorld world;
  CNameEntryDlg typed(world.system, world.sound, world.ui);
  typed.OnInitDialog();
  EXPECT_TRUE(typed.OnOk("Worm King"));
  typed.OnDestroy();
  EXPECT_EQ(typed.playerName, "Worm King");

  CNameEntryDlg escaped(world.system, world.sound, world.ui);
  escaped.OnInitDialog();
  escaped.OnDestroy();
  EXPECT_EQ(escaped.playerName, "tester");
  EXPECT_TRUE(world.ui.boxes.empty());
}

TEST(TopMessageDlg, AnEmptyMessageBecomesOneSpaceAndEnterPressesOk) {
  FakeWorld world;
  CTopMessageDlg dlg(world.ui);
  EXPECT_TRUE(dlg.OnOk(""));
  EXPECT_EQ(dlg.topMessage, " ");
  EXPECT_TRUE(dlg.OnOk("gg\nno re"));
  EXPECT_EQ(dlg.topMessage, "gg\nno re");  // the line break is the records' business

  CTopMessageDlg escaped(world.ui);
  escaped.OnDestroy();
  EXPECT_EQ(escaped.topMessage, " ");

  using K = CTopMessageDlg::KeyAction;
  EXPECT_EQ(CTopMessageDlg::OnFieldKey(vk::kReturn, false), K::PressOk);
  EXPECT_EQ(CTopMessageDlg::OnFieldKey(vk::kReturn, true), K::InsertLineBreak);
  EXPECT_EQ(CTopMessageDlg::OnFieldKey('A', true), K::Default);
}

TEST(HighscoreBoardDlg, BestFirstAndEqualScoresKeepThePlayerOrder) {
  struct Case {
    std::array<std::string, 5> names;
    std::array<int, 5> scores;
    std::array<std::string, 4> shownNames, shownScores;
  };
  const Case cases[] = {
      {{"", "one", "two", "three", ""},
       {0, 10, 30, 30, -99},
       {"two", "three", "one", ""},
       {"30", "30", "10", ""}},
      {{"", "a", "b", "c", "d"}, {0, -1, 0, 5, 5}, {"c", "d", "b", "a"}, {"5", "5", "0", "-1"}},
      {{"", "a", "b", "", ""}, {0, 2, 2, -99, -99}, {"a", "b", "", ""}, {"2", "2", "", ""}},
      // A worst-to-best field needs every one of the four passes.
      {{"", "a", "b", "c", "d"}, {0, 1, 2, 3, 4}, {"d", "c", "b", "a"}, {"4", "3", "2", "1"}},
  };
  for (const Case& c : cases) {
    CHighscoreBoardDlg board;
    board.entryNames = c.names;
    board.entryScores = c.scores;
    board.OnInitDialog();
    EXPECT_EQ(board.shownNames, c.shownNames);
    EXPECT_EQ(board.shownScores, c.shownScores);
  }
}

TEST(HighscoreBoardDlg, ClosesOnTheFifthTick) {
  CHighscoreBoardDlg board;
  board.OnInitDialog();
  for (int tick = 1; tick <= 4; ++tick) EXPECT_FALSE(board.OnTimer(1)) << tick;
  EXPECT_FALSE(board.OnTimer(2));  // not its timer
  EXPECT_TRUE(board.OnTimer(1));
  EXPECT_EQ(CHighscoreBoardDlg::kTimerMs * 5, 6000);
}

}  // namespace
}  // namespace gv::test
