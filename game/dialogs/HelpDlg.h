// The Help dialog, CHelpDlg: the help text "ReadMe.txt" of the game folder in a read-only field.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace gv {

class CHelpDlg {
 public:
  static constexpr const char* kCaption = "Help";
  static constexpr const char* kFileName = "ReadMe.txt";
  static constexpr std::size_t kMaxLine = 499;  // characters taken by one read

  CHelpDlg(Ui& ui, System& system) : ui_(ui), system_(system) {}

  std::string readmeText;  // what the text field shows

  // Reads "ReadMe.txt" from the working directory. Without it the player is told to reinstall,
  // and the program ends with code 1.
  void OnInitDialog();

  // The field's text for the file's text (line breaks already "\n"): every line read is added
  // after a "\r\n", so the text starts with an empty line, and the read that meets the end of the
  // file adds one more line break when the last line had one. A line longer than a read takes goes
  // on in the next read, as a line of its own.
  static std::string BuildText(const std::string& fileText);

 private:
  Ui& ui_;
  System& system_;
};

}  // namespace gv
