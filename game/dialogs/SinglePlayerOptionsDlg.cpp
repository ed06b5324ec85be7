// The single player options dialog's behaviour: skills, the top challengers and the colour cycle.
#include "game/dialogs/SinglePlayerOptionsDlg.h"

#include "game/dialogs/WholeNumber.h"

namespace gv {

void CSinglePlayerOptionsDlg::OnInitDialog() {
  LoadTopChallengers(skill);
  easyChecked = hardChecked = false;
  mediumChecked = true;
}

void CSinglePlayerOptionsDlg::OnSkill(int id) {
  switch (id) {
    case kEasy:
      skill = kSkillEasy;
      break;
    case kMedium:
      skill = kSkillNormal;
      break;
    case kHard:
      skill = kSkillHard;
      break;
    default:
      return;
  }
  LoadTopChallengers(skill);
  easyChecked = id == kEasy;
  mediumChecked = id == kMedium;
  hardChecked = id == kHard;
}

void CSinglePlayerOptionsDlg::OnTimer() { colourCycle = colourCycle >= 4 ? 0 : colourCycle + 1; }

bool CSinglePlayerOptionsDlg::OnOk(const std::array<std::string, 3>& scoreFields) {
  static constexpr const char* kNames[3] = {"the first score", "the second score",
                                            "the third score"};
  int* scores[3] = {&score1, &score2, &score3};
  for (int i = 0; i < 3; ++i) {
    const auto value = ParseWholeNumber(scoreFields[i]);
    if (!value) {
      ui_.MessageBox(NotAWholeNumberText(kNames[i]), kNotAWholeNumberCaption, MsgIcon::Exclamation,
                     MsgButtons::Ok);
      return false;
    }
    *scores[i] = *value;
  }
  return true;
}

void CSinglePlayerOptionsDlg::LoadTopChallengers(const std::string& skillName) {
  // Only when nothing is there: records that cannot be read are a fault, which the store tells,
  // and are never replaced.
  if (records_.FindRecords() == RecordsRead::Missing) records_.WelcomeWithFirstUseRecords();
  // The working copy is made, read and deleted inside the load: it never outlives it.
  HighscoreTable table;
  switch (records_.LoadSkillBlock(skillName, table)) {
    case SkillBlockLoad::Loaded:
      break;
    case SkillBlockLoad::NoHeading:  // records that were read, without the skill: damaged
      records_.ResetCorruptRecords();
      return;
    case SkillBlockLoad::NoRecords:  // nothing to show: the members keep their values
      return;
  }
  name1 = table.name1;
  messageLabel = name1 + " says:";
  message = table.message;
  name2 = table.name2;
  name3 = table.name3;
  score1 = table.score1;
  score2 = table.score2;
  score3 = table.score3;
}

}  // namespace gv
