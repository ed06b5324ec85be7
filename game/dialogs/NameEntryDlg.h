// The name entry after a single-player score made the table: "You are a worthy challenger".
#pragma once

#include <string>

#include "platform/Platform.h"

namespace gv {

class CNameEntryDlg {
 public:
  static constexpr std::size_t kMaxName = 20;  // the field stops taking characters here

  CNameEntryDlg(System& system, Sound& sound, Ui& ui) : system_(system), sound_(sound), ui_(ui) {}

  // The name handed back; never empty once the dialog is gone.
  std::string playerName;

  // Chooses the default name: the user's name when it fits 20 characters of room (so 19 at most),
  // else "Gorlids". The view then shows `playerName` in the field.
  void OnInitDialog();
  // OK with the field's text. An empty name is refused ("You fool!" and its sound) and the dialog
  // stays open: false. True when the dialog may close.
  bool OnOk(const std::string& fieldText);
  // However the dialog closed: an empty name becomes "Gorlids". Escape never reads the field, so it
  // leaves the default name.
  void OnDestroy();

 private:
  System& system_;
  Sound& sound_;
  Ui& ui_;
};

}  // namespace gv
