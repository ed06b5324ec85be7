// "news.dat" for the message of the day: whatever the news file's bytes, the tip reader hands out
// lines of at most 999 characters that are tips (not empty, no comment, no indent) and ends its
// search after one pass; and the whole message of the day, with the news served as these bytes,
// writes them to "news.dat" and reads its headline and message from there.
#include <cstdint>
#include <string>

#include "game/online/MotdDlg.h"
#include "game/online/OnlineServices.h"
#include "game/online/TipFile.h"
#include "platform/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/OnlineFuzz.h"

namespace {

using namespace gv;
using fuzz::Broken;

void CheckTip(const std::string& tip) {
  if (tip.size() > 999) Broken("a tip longer than 999 characters");
  if (!tip.empty() && (tip[0] == ' ' || tip[0] == '\t' || tip[0] == '\n' || tip[0] == ';'))
    Broken("a skipped line handed out as a tip");
  if (tip.find('\x1a') != std::string::npos) Broken("a tip past the end of the text");
  const size_t lf = tip.find('\n');
  if (lf != std::string::npos && lf + 1 != tip.size()) Broken("a tip of two lines");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterTempFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::CountingUi ui;

  // The tip reader on the file as it stands.
  if (!WriteBinaryFile("news.dat", bytes)) Broken("cannot write news.dat");
  {
    auto file = TipFile::Open("news.dat");
    if (!file) Broken("news.dat does not open");
    std::string first;
    for (int i = 0; i < 8; ++i) {
      const std::string tip = ReadNextTip(*file, ui);
      CheckTip(tip);
      if (i == 0) first = tip;
      // A file without a tip gives none, every time.
      if (first.empty() != tip.empty()) Broken("a tip that comes and goes");
      if (file->Tell() < 0 || file->Tell() > static_cast<long>(size)) Broken("read past the file");
    }
    if (ui.boxes != 0) Broken("the tips file could not be rewound");
  }

  // The message of the day with the news served as these bytes.
  fuzz::FakeTransport transport;
  transport.replies[kNewsPath].body = bytes;
  transport.replies[kVersionPath].body = "134\n";
  transport.replies[kAccessPath].body = "ALL\n";
  fuzz::MemorySettings settings;
  fuzz::ThrowingSystem system;
  OnlineContext online{transport, ui, system, settings, "."};
  {
    CMotdDlg dlg(online);
    CheckTip(dlg.tipText);
    const std::string headline = dlg.Headline();
    if (headline.size() > 998) Broken("a headline longer than its line");
    const MotdPicture picture = dlg.Paint(400, 60);
    if (picture.stripWidth != 400 - kBulbWidth || picture.headline != headline)
      Broken("the picture area");
    dlg.OnOK();
  }
  if (ui.boxes != 0) Broken("a message during the message of the day");
  if (settings.GetInt("Tip", "FilePos", -1) < 0) Broken("no read position kept");
  return 0;
}
