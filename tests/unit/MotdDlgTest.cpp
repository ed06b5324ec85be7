// The message of the day: headline and message from "news.dat" with its skip rules and rewind, the
// stop after one pass, the missing file, the profile values, the picture area and the start-up
// switches.
#include <gtest/gtest.h>

#include "OnlineFakes.h"
#include "game/online/MotdDlg.h"
#include "support/OddFiles.h"

namespace gv::test {
namespace {

class MotdDlgTest : public OnlineFolder {
 protected:
  // A service whose news file holds `news` exactly.
  void Serve(const std::string& news) { ServeGoodService(news); }
};

TEST_F(MotdDlgTest, NoConnectionShowsTheNotice) {
  CMotdDlg dlg(online);
  EXPECT_EQ(dlg.Headline(), "INTERNET NOT FOUND!");
  EXPECT_EQ(
      dlg.tipText,
      "You will be unable to compete for world records, download the latest news or check for "
      "upgrades during this session.");
  EXPECT_TRUE(dlg.showAtStartup);
}

TEST_F(MotdDlgTest, HeadlineAndMessageFromTheNews) {
  struct Case {
    const char* news;
    const char *headline, *message;
  } cases[] = {
      {"Headline\nMessage\nMore\n", "Headline", "Message\n"},
      // Comment and empty lines are skipped, whatever they begin with.
      {"; comment\nSecond\nThird\n", "Second", "Third"},
      {"\n \tindented\n;x\nTop\n\nBottom", "Top", "Bottom"},
      // One line without a line feed: its last letter is cut from the headline, and the message
      // is the same line again, read after the rewind.
      {"Hello", "Hell", "Hello"},
      // Only one tip: the message starts over at the top.
      {"Only\n; the end\n", "Only", "Only\n"},
      // No tip at all: one pass through the file, then nothing.
      {"; one\n\n  two\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.news);
    Serve(c.news);
    CMotdDlg dlg(online);
    EXPECT_EQ(dlg.Headline(), c.headline);
    EXPECT_EQ(dlg.tipText, c.message);
  }
}

TEST_F(MotdDlgTest, MissingNewsFileShowsString112) {
  // The game folder has gone: "news.dat" can be neither written nor read.
  Serve("Headline\nMessage\n");
  online.folder = folder + "/gone";
  CMotdDlg dlg(online);
  EXPECT_EQ(dlg.tipText, "Tips file does not exist in the prescribed directory");
  // The headline is what the last download left, less its last character.
  EXPECT_EQ(dlg.Headline(), "AL");
  EXPECT_TRUE(settings.writes.empty());
}

TEST_F(MotdDlgTest, ProfileValues) {
  Serve("Headline\nMessage\nMore\n");
  {
    CMotdDlg dlg(online);
    ASSERT_EQ(settings.writes.size(), 1u);
    EXPECT_EQ(settings.writes[0].rfind("Tip/TimeStamp=", 0), 0u);
    const std::string stamp = settings.values["Tip/TimeStamp"];
    EXPECT_EQ(stamp.size(), 24u) << stamp;  // "Thu Dec 24 08:45:43 2026"
    dlg.OnOK();
    EXPECT_EQ(settings.writes.back(), "Tip/StartUp=0");
  }
  // Closed: the position reached, just past the message's line ("Headline\r\nMessage\r\n").
  EXPECT_EQ(settings.writes.back(), "Tip/FilePos=19");

  // The same file next time (rewritten, but created when it was): the time stamp is not written
  // again; closed without OK, no "StartUp".
  settings.writes.clear();
  ui.boxes.clear();
  { CMotdDlg dlg(online); }
  EXPECT_EQ(settings.writes, std::vector<std::string>{"Tip/FilePos=19"});
}

// A file that cannot be rewound, as a pipe cannot.
class NoRewind : public TipFile {
 public:
  explicit NoRewind(std::string bytes) : TipFile(std::move(bytes), 0) {}
  bool Rewind() override { return false; }
};

TEST_F(MotdDlgTest, TipReaderLimitsAndAFailedRewind) {
  const std::string path = folder + "/tips.txt";
  // A line longer than 999 characters comes in pieces; CR LF reads as "\n"; byte 26 ends it all.
  ASSERT_TRUE(WriteBinaryFile(path, std::string(1500, 'x') + "\r\nlast\r\n\x1a" + "hidden\n"));
  auto file = TipFile::Open(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(ReadNextTip(*file, ui), std::string(999, 'x'));
  EXPECT_EQ(ReadNextTip(*file, ui), std::string(501, 'x') + "\n");
  EXPECT_EQ(ReadNextTip(*file, ui), "last\n");
  EXPECT_EQ(ReadNextTip(*file, ui), std::string(999, 'x'));
  EXPECT_TRUE(ui.boxes.empty());

  NoRewind stuck("; nothing but a comment\n");
  EXPECT_EQ(ReadNextTip(stuck, ui), "");
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[0].text, "Trouble reading the tips file");
  EXPECT_EQ(ui.boxes[0].buttons, MsgButtons::Ok);
}

TEST_F(MotdDlgTest, PictureAreaBulbAndHeadlineStrip) {
  Serve("Insects are here!\nMessage\n");
  CMotdDlg dlg(online);
  const MotdPicture picture = dlg.Paint(340, 53);
  EXPECT_EQ(picture.bulbId, 107);
  EXPECT_EQ(picture.width, 340);
  EXPECT_EQ(picture.stripX, 40);
  EXPECT_EQ(picture.stripY, 0);
  EXPECT_EQ(picture.stripWidth, 300);
  EXPECT_EQ(picture.stripHeight, 53);
  EXPECT_EQ(picture.headline, "Insects are here!");
}

TEST(MotdStartupTest, EmbeddingAndAutomationSkipIt) {
  struct Case {
    std::vector<std::string> args;
    bool skips;
  } cases[] = {{{}, false},
               {{"/Embedding"}, true},
               {{"-automation"}, true},
               {{"level", "-EMBEDDING"}, true},
               {{"Embedding"}, false},
               {{"--Automation"}, false},
               {{"/Automation2"}, false},
               {{"-"}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
    EXPECT_EQ(SkipsMessageOfTheDay(c.args), c.skips);
  }
}

// Whatever stands at "news.dat", the tip reader opens only a regular file of at most 1 MB and never
// waits; the news, or a notice, then replaces whatever stood there with a fresh file of the game's
// own (a link's target is never written), and the message of the day shows it. A folder there can
// be neither replaced nor read: string 112.
TEST(MotdOddFiles, TheNewsReplacesWhateverStandsAtNewsDat) {
  struct Row {
    Odd odd;
    bool opens;     // the tip reader opens what stands there
    bool replaced;  // the news then stands there as a file of its own
  };
  const std::vector<Row> rows = {
      {Odd::Regular, true, true},     {Odd::Nothing, false, true},
      {Odd::Fifo, false, true},       {Odd::LinkToZero, false, true},
      {Odd::LinkOutside, true, true}, {Odd::RelativeLink, true, true},
      {Odd::Folder, false, false},    {Odd::CapPlusOne, false, true},
      {Odd::Sparse1G, false, true},   {Odd::Dangling, false, true},
      {Odd::Device, false, true},     {Odd::Forbidden, false, true},
  };
  ASSERT_EQ(rows.size(), EveryOdd().size());
  OddPlace place;
  const std::string news = place.folder + "/news.dat";
  for (const Row& row : rows) {
    SCOPED_TRACE(OddName(row.odd));
    for (const bool connected : {true, false}) {
      place.Reset();
      place.Make(row.odd, news, TipFile::kMaxBytes);
      EXPECT_EQ(TipFile::Open(news, place.calls) != nullptr, row.opens);

      ScriptedTransport transport;
      if (connected) {
        transport.answers[kNewsPath] = Answer(200, "Big news\nThe message\n");
        transport.answers[kVersionPath] = Answer(200, "134\n");
        transport.answers[kAccessPath] = Answer(200, "ALL\n");
      }
      FakeUi ui;
      FakeSystem system;
      MemorySettings settings;
      OnlineContext online{transport, ui, system, settings};
      online.folder = place.folder;
      CMotdDlg dlg(online);
      if (row.replaced) {
        EXPECT_EQ(OddPlace::At(news), connected ? "file:Big news\r\nThe message"
                                                : "file:INTERNET NOT FOUND!\r\nYou will be "
                                                  "unable to compete for world records, download "
                                                  "the latest news or check for upgrades during "
                                                  "this session.");
        EXPECT_EQ(dlg.tipText.substr(0, 3), connected ? "The" : "You");
      } else {
        EXPECT_EQ(OddPlace::At(news), "dir");
        EXPECT_EQ(dlg.tipText, kTipsFileMissing);
      }
      EXPECT_EQ(OddPlace::At(place.outside), "file:" + place.outsideBytes);
      std::vector<std::string> names;
      for (const auto& e : std::filesystem::directory_iterator(place.folder))
        names.push_back(e.path().filename().string());
      for (const std::string& name : names)
        EXPECT_TRUE(name == "news.dat" || name == "real.file" || name == "sub") << name;
    }
  }
}

}  // namespace
}  // namespace gv::test
