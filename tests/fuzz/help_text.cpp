// "ReadMe.txt" for the Help dialog: whatever the file's bytes, the dialog reads it into its field
// in reads of at most 499 characters, each after a line break, and nothing else.
#include <algorithm>
#include <cstdint>
#include <string>

#include "game/dialogs/HelpDlg.h"
#include "platform/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

using gv::fuzz::Broken;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gv::fuzz::EnterTempFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!gv::WriteBinaryFile(gv::CHelpDlg::kFileName, bytes)) Broken("cannot write ReadMe.txt");
  gv::fuzz::CountingUi ui;
  gv::fuzz::ThrowingSystem system;
  gv::CHelpDlg dlg(ui, system);
  try {
    dlg.OnInitDialog();
  } catch (const gv::ProcessExit&) {
    Broken("a help file that is there was not found");
  }
  const std::string file = gv::DecodeText(bytes);
  const std::string& text = dlg.readmeText;
  if (ui.boxes != 0 || text != gv::CHelpDlg::BuildText(file)) Broken("the field is not the file");
  if (text.compare(0, 2, "\r\n") != 0) Broken("the text does not start with a line break");
  // Every read takes at least one character of the file or is the last: at most two more each.
  if (text.size() > 3 * file.size() + 2) Broken("more text than the file holds");
  // Without carriage returns in the file, the line breaks are the reads': each read takes at most
  // 499 characters, and the reads together take every character but the line feeds.
  if (file.find('\r') == std::string::npos) {
    size_t kept = 0, start = 2;
    for (;;) {
      const size_t brk = text.find("\r\n", start);
      const size_t piece = (brk == std::string::npos ? text.size() : brk) - start;
      if (piece > gv::CHelpDlg::kMaxLine) Broken("a read longer than 499 characters");
      kept += piece;
      if (brk == std::string::npos) break;
      start = brk + 2;
    }
    if (kept != file.size() - std::count(file.begin(), file.end(), '\n'))
      Broken("characters of the file lost or added");
  }
  return 0;
}
