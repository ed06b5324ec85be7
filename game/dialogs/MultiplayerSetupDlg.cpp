// The multiplayer setup's behaviour: the exclusive choices, the Backspace rule and the field check.
#include "game/dialogs/MultiplayerSetupDlg.h"

#include "game/dialogs/WholeNumber.h"
#include "platform/KeyCodes.h"

namespace gv {

void CMultiplayerSetupDlg::OnInitDialog(SetupFields& fields) {
  fields.challengers = std::to_string(challengers);
  fields.lives = std::to_string(lives);
  fields.rounds = std::to_string(rounds);
  fields.customSequenceFile = customSequenceFile;
  // The members' choices are checked: Medium, Original and Deathmatch unless the caller set others
  // (a remembered setup).
  slowChecked = speed == kSkillEasy;
  fastChecked = speed == kSkillHard;
  mediumChecked = !slowChecked && !fastChecked;
  customChecked = levelSequence == kSequenceCustom;
  originalChecked = !customChecked;
  vrakkaChecked = style == kModeVrakka;
  deathmatchChecked = !vrakkaChecked;
  fields.arenaSelection = arenaSize == kArenaLarge ? 0 : 1;
}

void CMultiplayerSetupDlg::OnChoice(int id) {
  switch (id) {
    case kSlow:
      speed = kSkillEasy;
      break;
    case kMedium:
      speed = kSkillNormal;
      break;
    case kFast:
      speed = kSkillHard;
      break;
    case kOriginal:
      levelSequence = kSequenceOriginal;
      break;
    case kCustom:
      levelSequence = kSequenceCustom;
      break;
    case kDeathmatch:
      style = kModeDeathmatch;
      break;
    case kVrakka:
      style = kModeVrakka;
      break;
    default:
      return;
  }
  switch (id) {
    case kSlow:
    case kMedium:
    case kFast:
      slowChecked = id == kSlow;
      mediumChecked = id == kMedium;
      fastChecked = id == kFast;
      break;
    case kOriginal:
    case kCustom:
      originalChecked = id == kOriginal;
      customChecked = id == kCustom;
      break;
    default:
      deathmatchChecked = id == kDeathmatch;
      vrakkaChecked = id == kVrakka;
      break;
  }
}

void CMultiplayerSetupDlg::OnKeyDown(int key) { lastKeyWasBackspace = key == vk::kBack; }

void CMultiplayerSetupDlg::OnTimer(SetupFields& fields) {
  if (!lastKeyWasBackspace) FieldCheck(fields);
}

bool CMultiplayerSetupDlg::ReadNumber(const std::string& text, const char* fieldName, int& member) {
  if (const auto value = ParseWholeNumber(text)) {
    member = *value;
    return true;
  }
  // One box at a time, and the same text is not refused again on every tick.
  if (!complaining_ && text != refusedText_) {
    complaining_ = true;
    refusedText_ = text;
    ui_.MessageBox(NotAWholeNumberText(fieldName), kNotAWholeNumberCaption, MsgIcon::Exclamation,
                   MsgButtons::Ok);
    complaining_ = false;
  }
  return false;
}

bool CMultiplayerSetupDlg::FieldCheck(SetupFields& fields) {
  // Fields are read in the dialog's order; the first one that holds no number stops the reading,
  // as the exchange of the fields stops at the first it cannot take.
  if (!ReadNumber(fields.challengers, "# of Challengers", challengers)) return false;
  if (!ReadNumber(fields.lives, "Lives", lives)) return false;
  if (!ReadNumber(fields.rounds, "Rounds", rounds)) return false;
  refusedText_.reset();
  customSequenceFile = fields.customSequenceFile;

  auto writeBack = [](int value, std::string& field) { field = std::to_string(value); };
  if (challengers > 4) challengers = 4, writeBack(challengers, fields.challengers);
  if (challengers < 2) challengers = 2, writeBack(challengers, fields.challengers);
  // Three or four worms always play in the large arena.
  if (challengers > 2) fields.arenaSelection = 0;
  if (lives < 1) lives = 3, writeBack(lives, fields.lives);
  if (lives > 99) lives = 99, writeBack(lives, fields.lives);
  if (rounds < 1) rounds = 1, writeBack(rounds, fields.rounds);
  if (rounds > 2) rounds = 2, writeBack(rounds, fields.rounds);
  return true;
}

bool CMultiplayerSetupDlg::OnOk(SetupFields& fields) {
  // At OK a refusal always shows, whatever the timer refused before.
  refusedText_.reset();
  if (!FieldCheck(fields)) return false;
  if (fields.arenaSelection == 0) arenaSize = kArenaLarge;
  if (fields.arenaSelection == 1) arenaSize = kArenaNormal;
  return true;
}

}  // namespace gv
