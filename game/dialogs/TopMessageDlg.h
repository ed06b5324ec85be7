// The first-place message: "YOU'RE #1!  Please enter your message:".
#pragma once

#include <string>

#include "platform/Platform.h"

namespace gv {

class CTopMessageDlg {
 public:
  static constexpr std::size_t kMaxMessage = 100;  // the field stops taking characters here

  explicit CTopMessageDlg(Ui& ui) : ui_(ui) {}

  // The message handed back; never empty once the dialog is gone. A line break typed with
  // Ctrl+Enter stays in it; the records turn it into a space when they store it.
  std::string topMessage;

  // What a key in the message field does.
  enum class KeyAction { Default, PressOk, InsertLineBreak };
  // Enter presses OK (the field does not take it); Ctrl+Enter types a line break.
  static KeyAction OnFieldKey(int key, bool ctrl);

  void OnInitDialog() {}
  // OK with the field's text: an empty message becomes one space (the view shows it back in the
  // field). False only for a message over the length, which the view never lets in.
  bool OnOk(const std::string& fieldText);
  // However the dialog closed: Escape reads nothing, and the table still needs a message line.
  void OnDestroy();

 private:
  Ui& ui_;
};

}  // namespace gv
