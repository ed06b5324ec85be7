// The player entry before a multiplayer match, once per challenger: the worm's name and whether a
// human or the computer steers it.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace gv {

class CPlayerEntryDlg {
 public:
  static constexpr std::size_t kMaxName = 20;  // the name field stops taking characters here
  static constexpr int kHuman = 1028, kComputer = 1029;  // the two check boxes

  // Set by the caller before the dialog opens.
  int playerNumber = 1;    // 1..4: the prompt and the colour
  std::string playerName;  // the default name; after "Enter Arena" the name typed

  std::string prompt;                                  // "Player N please enter your name"
  bool computerSteered = false;                        // as last clicked: Escape keeps it too
  bool humanChecked = false, computerChecked = false;  // the two check boxes

  // Human selected, the prompt for the player's number.
  void OnInitDialog();
  void OnHuman();
  void OnComputer();
  // "Enter Arena" with the name field's text (cut to 20 characters).
  void OnEnterArena(const std::string& nameField);

  // The player's colour: the name and the prompt are drawn in it on black.
  Rgb NameColour() const;
};

}  // namespace gv
