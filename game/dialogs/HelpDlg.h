// The Help dialog, CHelpDlg: the help text "ReadMe.txt" of the game folder in a read-only field.
#pragma once

#include <string>

#include "platform/FileLayer.h"
#include "platform/Platform.h"

namespace gv {

class CHelpDlg {
 public:
  static constexpr const char* kCaption = "Help";
  static constexpr const char* kFileName = "ReadMe.txt";
  static constexpr std::size_t kMaxLine = 499;  // characters taken by one read
  // The largest help text read: ours is a few KB.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  CHelpDlg(Ui& ui, System& system, FileCalls& files = FileCalls::System())
      : ui_(ui), system_(system), files_(files) {}

  std::string readmeText;  // what the text field shows

  // Reads "ReadMe.txt" from the working directory. Without it the player is told to reinstall,
  // and the program ends with code 1; the same when something else stands at the name (a folder,
  // a FIFO, a device, a file larger than kMaxFileBytes), the box then saying why.
  void OnInitDialog();

  // The field's text for the file's text (line breaks already "\n"): every line read is added
  // after a "\r\n", so the text starts with an empty line, and the read that meets the end of the
  // file adds one more line break when the last line had one. A line longer than a read takes goes
  // on in the next read, as a line of its own. One pass over the text.
  static std::string BuildText(const std::string& fileText);

 private:
  Ui& ui_;
  System& system_;
  FileCalls& files_;
};

}  // namespace gv
