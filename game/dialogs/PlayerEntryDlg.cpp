// The player entry dialog's behaviour: prompt, Human/Computer and the name taken.
#include "game/dialogs/PlayerEntryDlg.h"

namespace gv {

void CPlayerEntryDlg::OnInitDialog() {
  OnHuman();
  if (playerNumber >= 1 && playerNumber <= 4)
    prompt = "Player " + std::to_string(playerNumber) + " please enter your name";
}

void CPlayerEntryDlg::OnHuman() {
  computerSteered = false;
  humanChecked = true;
  computerChecked = false;
}

void CPlayerEntryDlg::OnComputer() {
  computerSteered = true;
  humanChecked = false;
  computerChecked = true;
}

void CPlayerEntryDlg::OnEnterArena(const std::string& nameField) {
  // Cut at a character, not in the middle of one.
  std::string name;
  std::size_t chars = 0;
  for (char c : nameField) {
    const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (starts && ++chars > kMaxName) break;
    name += c;
  }
  playerName = name;
}

Rgb CPlayerEntryDlg::NameColour() const {
  switch (playerNumber) {
    case 1:
      return {0, 255, 0};
    case 2:
      return {255, 107, 36};
    case 3:
      return kReadableBlue;
    default:
      return {255, 0, 0};
  }
}

}  // namespace gv
