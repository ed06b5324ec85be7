// The first-place message dialog's behaviour.
#include "game/dialogs/TopMessageDlg.h"

#include "game/sim/Game.h"

namespace gv {

namespace {

// Characters as the field counts them (UTF-8: continuation bytes are no characters of their own).
std::size_t CharacterCount(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace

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
