// The multiplayer setup: speed, style, challengers, arena size, level sequence, lives and rounds.
// The dialog keeps its numbers inside their bounds itself: every 400 ms, and once more at OK.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/sim/GameState.h"
#include "platform/Platform.h"

namespace gv {

// What the setup hands back; the main menu copies it into its settings copy.
struct MultiplayerChoice {
  std::string speed = kSkillNormal;               // "easy", "normal", "hard"; "none" after Cancel
  std::string style = kModeDeathmatch;            // "deathmatch" or "vrakka"
  std::string arenaSize = kArenaNormal;           // "normal" or "large"
  std::string levelSequence = kSequenceOriginal;  // "original" or "custom"
  int challengers = 2;                            // 2..4
  std::string customSequenceFile = "MyLevels.txt";
  int lives = 3;   // 1..99
  int rounds = 1;  // 1..2
};

// The dialog's fields as the player sees them: the texts of the edit fields and the arena list's
// selection. The view hands them over before each check and shows them again afterwards.
struct SetupFields {
  std::string challengers, lives, rounds, customSequenceFile;
  int arenaSelection = -1;  // list index: 0 "large", 1 "normal"; -1 none selected
};

class CMultiplayerSetupDlg : public MultiplayerChoice {
 public:
  // Control ids of the choices.
  static constexpr int kSlow = 1008, kMedium = 1009, kFast = 1010, kOriginal = 1023, kCustom = 1024,
                       kDeathmatch = 1028, kVrakka = 1029;
  static constexpr int kTimerMs = 400;
  // The arena list sorts its entries: "large" comes first.
  static constexpr std::array<const char*, 2> kArenaList{kArenaLarge, kArenaNormal};

  explicit CMultiplayerSetupDlg(Ui& ui) : ui_(ui) {}

  bool lastKeyWasBackspace = false;
  // Check states by control id: the three exclusive groups.
  bool slowChecked = false, mediumChecked = false, fastChecked = false;
  bool originalChecked = false, customChecked = false;
  bool deathmatchChecked = false, vrakkaChecked = false;

  // Fills the fields from the members and checks their choices (at first Medium, Original,
  // Deathmatch and "normal").
  void OnInitDialog(SetupFields& fields);
  // A click on one of the check boxes.
  void OnChoice(int id);
  // Every key-down before the dialog sees it (Windows virtual-key code).
  void OnKeyDown(int key);
  // Timer 1: the field check, unless the last key was Backspace.
  void OnTimer(SetupFields& fields);
  // OK: the field check, then the arena from the list. False: a field holds no whole number and
  // the dialog stays open.
  bool OnOk(SetupFields& fields);
  void OnCancel() { speed = kSkillNone; }

  // Reads the fields and corrects the numbers into their bounds, writing every correction back.
  // False when a field holds no whole number: it is refused with a message and its member keeps
  // its value.
  bool FieldCheck(SetupFields& fields);

 private:
  bool ReadNumber(const std::string& text, const char* fieldName, int& member);

  Ui& ui_;
  bool complaining_ = false;  // a refusal is on screen; the timer keeps ticking behind it
  std::optional<std::string> refusedText_;  // the text refused last, so it is refused once
};

}  // namespace gv
