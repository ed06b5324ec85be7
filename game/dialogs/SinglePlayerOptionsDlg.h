// The single player options: the skill, and for the skill shown the three best challengers with
// their scores and the first-placed challenger's message. The first row flashes through five
// colours.
#pragma once

#include <array>
#include <string>

#include "game/records/RecordsStore.h"
#include "game/sim/GameState.h"
#include "platform/Platform.h"

namespace gv {

class CSinglePlayerOptionsDlg {
 public:
  static constexpr int kEasy = 1008, kMedium = 1009, kHard = 1010;
  static constexpr int kTimerMs = 200;
  // The first row's colours, by colour cycle index: red, green, blue, yellow, white.
  static constexpr std::array<Rgb, 5> kCycleColours{Rgb{255, 0, 0}, Rgb{0, 255, 0}, kReadableBlue,
                                                    Rgb{255, 255, 0}, Rgb{255, 255, 255}};

  CSinglePlayerOptionsDlg(RecordsStore& records, Ui& ui) : records_(records), ui_(ui) {}

  std::string skill = kSkillNormal;  // "easy", "normal", "hard"; "none" after Cancel
  // Shown only when the table cannot be loaded.
  std::string name1 = "Gorlids Vrakka", name2 = "Created by:", name3 = "the Gorlids crew";
  int score1 = 3, score2 = 2, score3 = 1;
  std::string message;
  std::string messageLabel;  // "<first name> says:"
  bool easyChecked = false, mediumChecked = false, hardChecked = false;

  // The first row's place in the colour cycle. The caller keeps it from one opening to the next,
  // so a second opening flashes on from where the first stopped.
  int colourCycle = 0;

  // Loads the "normal" table and checks Medium.
  void OnInitDialog();
  // A click on one of the skill check boxes: the skill, its table, the checks.
  void OnSkill(int id);
  // Timer 1: the next colour of the first row.
  void OnTimer();
  Rgb FirstRowColour() const { return kCycleColours[colourCycle]; }
  // OK with the score fields' texts: false (the dialog stays open) when one holds no whole number.
  bool OnOk(const std::array<std::string, 3>& scoreFields);
  void OnCancel() { skill = kSkillNone; }

  // The table of `skillName` into the members. Missing records: the welcome and fresh records
  // first. No block for the skill in the records read: the records are reset and the members keep
  // their values; records that cannot be read keep them too and are left as they are.
  void LoadTopChallengers(const std::string& skillName);

 private:
  RecordsStore& records_;
  Ui& ui_;
};

}  // namespace gv
