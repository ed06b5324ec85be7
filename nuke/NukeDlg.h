// Nuke's one dialog: asks once, then deletes the game's records file so that the game starts again
// from its first-use records.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/fixed.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <array>

#include "nuke/NukeRecords.h"

namespace nuke {

// The program's name, the caption of its message boxes.
inline constexpr const char* kProgramName = "Nuke";

class CNukeDlg : public Gtk::Dialog {
 public:
  // `haveFolder`: the program works in a game folder (without one there are no records).
  explicit CNukeDlg(bool haveFolder = true);

 private:
  void OnNuke();

  bool haveFolder_;
  Gtk::Fixed layout_;
  Gtk::Label warning_;
  Gtk::Button nukeButton_{"Nuke 'em ALL"};
  Gtk::Button noButton_{"No!"};
  std::array<Gtk::Image, 4> pictures_;
};

}  // namespace nuke
