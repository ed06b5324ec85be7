// Splash, title and fatality pictures: their timers, their keys and the fatality's count carried
// from one showing to the next.
#include <gtest/gtest.h>

#include "game/frontend/PictureDialogs.h"
#include "game/resources/Pictures.h"
#include "platform/KeyCodes.h"
#include "support/FakeScreenHost.h"

namespace gv {
namespace {

using test::FakeScreenHost;

class PictureDialogs : public ::testing::Test {
 protected:
  test::FakeSystem system;
  int fatalityTicks = 0;
};

TEST_F(PictureDialogs, SplashClosesOnTheFourthSecondAndEnterDoesNothing) {
  CSplashDlg dlg(system);
  EXPECT_EQ(dlg.Caption(), "");
  EXPECT_EQ(dlg.PictureId(), pic::kSplash);
  EXPECT_EQ(std::make_pair(dlg.ClientWidth(), dlg.ClientHeight()), std::make_pair(350, 150));

  FakeScreenHost host;
  host.Open(dlg);
  EXPECT_EQ(host.log, std::vector<std::string>{"set 1 1000"});
  for (int i = 0; i < 3; ++i) host.Tick(dlg);
  host.Key(dlg, vk::kReturn);
  host.Key(dlg, vk::kSpace);
  EXPECT_FALSE(host.closed);
  host.Tick(dlg);
  EXPECT_TRUE(host.closed);
  EXPECT_EQ(host.result, kResultOk);
  EXPECT_EQ(host.nowMs, 4000);
  EXPECT_EQ(dlg.Ticks(), 4);
}

TEST_F(PictureDialogs, EscapeOnTheSplashEndsTheProgramWithCode1) {
  CSplashDlg dlg(system);
  FakeScreenHost host;
  host.Open(dlg);
  host.Tick(dlg);
  try {
    host.Key(dlg, vk::kEscape);
    ADD_FAILURE() << "the program went on";
  } catch (const ProcessExit& e) {
    EXPECT_EQ(e.code, 1);
  }
}

TEST_F(PictureDialogs, TitleWaitsForAnyKey) {
  CTitleDlg dlg;
  EXPECT_EQ(dlg.Caption(), "G O R L I D S   V R A K K A");
  EXPECT_EQ(dlg.PictureId(), pic::kTitle);
  EXPECT_EQ(std::make_pair(dlg.ClientWidth(), dlg.ClientHeight()), std::make_pair(236, 136));
  for (int key : {vk::kSpace, vk::kEscape, vk::kReturn, vk::kF1}) {
    FakeScreenHost host;
    host.Open(dlg);
    EXPECT_TRUE(host.timers.empty());  // no timer: the pause lasts
    host.Key(dlg, key);
    EXPECT_TRUE(host.closed) << key;
    EXPECT_EQ(host.result, kResultOk);
  }
}

TEST_F(PictureDialogs, FatalityClosesAfterTwoSecondsEachTime) {
  CFatalityDlg dlg(fatalityTicks);
  EXPECT_EQ(dlg.Caption(), "Fatality");
  EXPECT_EQ(dlg.PictureId(), pic::kFatality);
  for (int showing = 0; showing < 2; ++showing) {
    FakeScreenHost host;
    host.Open(dlg);
    EXPECT_EQ(host.log.front(), "set 1 1000");
    host.Tick(dlg);
    EXPECT_FALSE(host.closed);
    host.Tick(dlg);
    EXPECT_TRUE(host.closed);
    EXPECT_EQ(host.result, kResultOk);
    EXPECT_EQ(host.nowMs, 2000);
    EXPECT_EQ(fatalityTicks, 0);
  }
}

TEST_F(PictureDialogs, AKeyClosesTheFatalityAtOnceAndLeavesTheCountStanding) {
  {
    CFatalityDlg dlg(fatalityTicks);
    FakeScreenHost host;
    host.Open(dlg);
    host.Tick(dlg);
    host.Key(dlg, vk::kSpace);
    EXPECT_TRUE(host.closed);
    EXPECT_EQ(host.result, kResultOk);
    EXPECT_EQ(fatalityTicks, 1);
  }
  // The count is the caller's, not the picture's: the next picture goes after one second.
  CFatalityDlg dlg(fatalityTicks);
  FakeScreenHost next;
  next.Open(dlg);
  next.Tick(dlg);
  EXPECT_TRUE(next.closed);
  EXPECT_EQ(fatalityTicks, 0);
}

}  // namespace
}  // namespace gv
