// Reading the help text into the Help dialog.
#include "game/dialogs/HelpDlg.h"

#include <algorithm>
#include <cstring>

#include "platform/TextFile.h"

namespace gv {

std::string CHelpDlg::BuildText(const std::string& fileText) {
  std::string text;
  text.reserve(fileText.size() + fileText.size() / 8 + 2);
  size_t pos = 0;
  for (;;) {
    const size_t rest = fileText.size() - pos;
    // A read looks no further than the longest line it takes (and the line feed after it), so
    // the text is gone through once however long its lines are.
    const size_t look = std::min(rest, kMaxLine + 1);
    const void* lf = std::memchr(fileText.data() + pos, '\n', look);
    const size_t eol = lf ? static_cast<size_t>(static_cast<const char*>(lf) - fileText.data())
                          : std::string::npos;
    size_t length = std::min(rest, kMaxLine);
    size_t next = pos + length;
    if (eol != std::string::npos && eol - pos <= kMaxLine) {
      length = eol - pos;
      next = eol + 1;  // the line feed is read, not kept
    }
    text += "\r\n";
    text.append(fileText, pos, length);
    // The read that stops at the end of the file is the last one (with no line feed among the
    // last kMaxLine characters there is none in the rest either).
    if (eol == std::string::npos && rest <= kMaxLine) break;
    pos = next;
  }
  return text;
}

void CHelpDlg::OnInitDialog() {
  const FileRead file = ReadFileCapped(kFileName, kMaxFileBytes, files_);
  if (!file.Ok()) {
    const std::string what =
        file.outcome == ReadOutcome::Missing
            ? std::string("not found!")
            : "cannot be read: " + file.Reason() +
                  (file.outcome == ReadOutcome::TooLarge ? " (more than 1 MB)." : ".");
    ui_.MessageBox("File \"ReadMe.txt\" " + what +
                       "\nPlease reinstall Gorlids Vrakka.\n\nTerminating program...",
                   "CRITICAL ERROR", MsgIcon::Stop, MsgButtons::Ok);
    system_.Exit(1);
  }
  readmeText = BuildText(DecodeText(file.bytes));
}

}  // namespace gv
