// The name entry dialog's behaviour: the default name and the refusal of an empty one.
#include "game/dialogs/NameEntryDlg.h"

#include "game/dialogs/FieldText.h"
#include "game/records/PlayerName.h"

namespace gv {

void CNameEntryDlg::OnInitDialog() {
  const std::string name = UserNameWithin(system_, kMaxName);
  if (!name.empty()) playerName = name;
  if (playerName.empty()) playerName = kDefaultPlayerName;
}

bool CNameEntryDlg::OnOk(const std::string& fieldText) {
  if (CharacterCount(fieldText) > kMaxName) {
    // What the field's own length check says; the view never lets this many characters in.
    ui_.MessageBox("Please enter no more than 20 characters.", "Gorlids Vrakka",
                   MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  playerName = fieldText;
  if (!playerName.empty()) return true;
  sound_.Play("sound\\mk\\fool", /*synchronous=*/false);
  ui_.MessageBox("Please ENTER YOUR NAME!", "You fool!", MsgIcon::None, MsgButtons::Ok);
  return false;
}

void CNameEntryDlg::OnDestroy() {
  if (playerName.empty()) playerName = kDefaultPlayerName;
}

}  // namespace gv
