// The first-place message dialog's behaviour.
#include "game/dialogs/TopMessageDlg.h"

#include "game/dialogs/FieldText.h"
#include "platform/KeyCodes.h"

namespace gv {

CTopMessageDlg::KeyAction CTopMessageDlg::OnFieldKey(int key, bool ctrl) {
  if (key != vk::kReturn) return KeyAction::Default;
  return ctrl ? KeyAction::InsertLineBreak : KeyAction::PressOk;
}

bool CTopMessageDlg::OnOk(const std::string& fieldText) {
  if (CharacterCount(fieldText) > kMaxMessage) {
    ui_.MessageBox("Please enter no more than 100 characters.", "Gorlids Vrakka",
                   MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  topMessage = fieldText;
  if (topMessage.empty()) topMessage.push_back(' ');
  return true;
}

void CTopMessageDlg::OnDestroy() {
  if (topMessage.empty()) topMessage.push_back(' ');
}

}  // namespace gv
