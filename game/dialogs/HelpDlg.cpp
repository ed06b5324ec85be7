// Reading the help text into the Help dialog.
#include "game/dialogs/HelpDlg.h"

#include <algorithm>

#include "platform/TextFile.h"

namespace gv {

std::string CHelpDlg::BuildText(const std::string& fileText) {
  std::string text;
  size_t pos = 0;
  for (;;) {
    const size_t rest = fileText.size() - pos;
    const size_t eol = fileText.find('\n', pos);
    size_t length = std::min(rest, kMaxLine);
    size_t next = pos + length;
    if (eol != std::string::npos && eol - pos <= kMaxLine) {
      length = eol - pos;
      next = eol + 1;  // the line feed is read, not kept
    }
    text += "\r\n";
    text.append(fileText, pos, length);
    // The read that stops at the end of the file is the last one.
    if (eol == std::string::npos && rest <= kMaxLine) break;
    pos = next;
  }
  return text;
}

void CHelpDlg::OnInitDialog() {
  const auto file = ReadTextFile(kFileName);
  if (!file) {
    ui_.MessageBox(
        "File \"ReadMe.txt\" not found!\nPlease reinstall Gorlids Vrakka.\n\nTerminating "
        "program...",
        "CRITICAL ERROR", MsgIcon::Stop, MsgButtons::Ok);
    system_.Exit(1);
  }
  readmeText = BuildText(*file);
}

}  // namespace gv
