// The get-ready countdown: what is shown and spoken at each tick, Escape and Enter.
#include <gtest/gtest.h>

#include <vector>

#include "game/frontend/GetReadyDlg.h"
#include "game/resources/Pictures.h"
#include "platform/KeyCodes.h"
#include "support/FakeScreenHost.h"

namespace gv {
namespace {

using test::FakeScreenHost;
using test::FakeSound;

// One line per tick: time, what was drawn (colour and text) and what was played; "closes N" at the
// end when the window closed with result N.
std::vector<std::string> Timeline(CGetReadyDlg& dlg, FakeScreenHost& host, FakeSound& sound) {
  std::vector<std::string> lines;
  for (int guard = 0; guard < 20 && host.Tick(dlg); ++guard) {
    std::string line = std::to_string(host.nowMs);
    for (const auto& t : host.canvas.Texts()) {
      EXPECT_EQ(std::make_pair(t.x, t.y), std::make_pair(109, 60));
      EXPECT_TRUE(t.opaque && t.background == Rgb{});
      EXPECT_EQ(t.text.size(), 3u);
      line += t.colour == kReadableBlue ? " blue" : t.colour == Rgb{255, 0, 0} ? " red" : " ?";
      line += " '" + t.text + "'";
    }
    for (const auto& p : sound.played) {
      EXPECT_FALSE(p.synchronous);
      line += " " + p.name;
    }
    if (host.closed) line += " closes " + std::to_string(host.result);
    lines.push_back(line);
    host.canvas.Clear();
    sound.played.clear();
  }
  return lines;
}

struct TimelineCase {
  int round;
  std::vector<std::string> lines;
};

TEST(GetReadyDlg, CountdownTimelinesByRound) {
  const std::vector<std::string> count{"red ' 3 ' sound\\mk\\3", "red ' 2 ' sound\\mk\\2",
                                       "red ' 1 ' sound\\mk\\1", "sound\\mk\\fight closes 1"};
  auto at = [](int ms, const std::string& rest) { return std::to_string(ms) + " " + rest; };
  const std::vector<TimelineCase> cases{
      {1, {at(1200, count[0]), at(2400, count[1]), at(3600, count[2]), at(4800, count[3])}},
      {2,
       {at(1200, "blue ' 2 ' sound\\mk\\round"), at(2400, "blue ' 2 ' sound\\mk\\2"),
        at(3600, "red ' 3 '"),  // the red three stands twice and is spoken only the second time
        at(4800, count[0]), at(6000, count[1]), at(7200, count[2]), at(8400, count[3])}},
      {5,
       {at(1200, "blue ' 5 ' sound\\mk\\round"), at(2400, "blue ' 5 '"),  // no voice above 4
        at(3600, "red ' 3 '"), at(4800, count[0]), at(6000, count[1]), at(7200, count[2]),
        at(8400, count[3])}},
      {10,
       {at(1200, "blue ' 10' sound\\mk\\round"), at(2400, "blue ' 10'"), at(3600, "red ' 3 '"),
        at(4800, count[0]), at(6000, count[1]), at(7200, count[2]), at(8400, count[3])}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE("round " + std::to_string(k.round));
    FakeSound sound;
    FakeScreenHost host;
    CGetReadyDlg dlg(sound);
    dlg.round = k.round;
    host.Open(dlg);
    EXPECT_EQ(host.log.front(), "set 1 1200");
    EXPECT_TRUE(host.canvas.ops.empty());  // blank until the first tick
    EXPECT_EQ(Timeline(dlg, host, sound), k.lines);
    EXPECT_FALSE(dlg.escapePressed);
  }
}

TEST(GetReadyDlg, EscapeClosesAtOnceWithoutTheFightAndEnterChangesNothing) {
  FakeSound sound;
  FakeScreenHost host;
  CGetReadyDlg dlg(sound);
  EXPECT_EQ(dlg.Caption(), "GET READY!");
  EXPECT_EQ(dlg.PictureId(), pic::kGetReady);
  EXPECT_EQ(std::make_pair(dlg.ClientWidth(), dlg.ClientHeight()), std::make_pair(236, 136));

  host.Open(dlg);
  host.Tick(dlg);
  host.Key(dlg, vk::kReturn);
  EXPECT_FALSE(host.closed);
  EXPECT_EQ(dlg.countdown, 3);
  host.Tick(dlg);  // Enter did not hurry the count either
  EXPECT_EQ(sound.played.back().name, "sound\\mk\\2");

  host.Key(dlg, vk::kEscape);
  EXPECT_TRUE(dlg.escapePressed);
  EXPECT_TRUE(host.closed);
  EXPECT_EQ(host.result, kResultCancel);
  for (const auto& p : sound.played) EXPECT_NE(p.name, "sound\\mk\\fight");
}

TEST(GetReadyDlg, EscapeBeforeTheFirstTickLeavesTooAndTheCloseBoxDoesNot) {
  FakeSound sound;
  FakeScreenHost host;
  CGetReadyDlg dlg(sound);
  dlg.round = 3;
  host.Open(dlg);
  host.Key(dlg, vk::kEscape);
  EXPECT_TRUE(dlg.escapePressed);
  EXPECT_EQ(host.result, kResultCancel);
  EXPECT_TRUE(sound.played.empty());

  FakeScreenHost host2;
  CGetReadyDlg closed(sound);
  host2.Open(closed);
  closed.OnCloseBox(host2);
  EXPECT_TRUE(host2.closed);
  EXPECT_FALSE(closed.escapePressed);
}

}  // namespace
}  // namespace gv
