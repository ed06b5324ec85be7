// Nuke's one dialog: asks once, then deletes the game's records file so that the game starts again
// from its first-use records.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/fixed.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <array>

namespace nuke {

// The records file, relative to the game folder Nuke must be started in.
inline constexpr const char* kRecordsFile = "sound/computer/null.wav";
// The game's records lock: a game busy with its records is let finish first.
inline constexpr const char* kRecordsLock = "sound/computer/null.lock";
// The program's name, the caption of its message boxes.
inline constexpr const char* kProgramName = "Nuke";

class CNukeDlg : public Gtk::Dialog {
 public:
  CNukeDlg();

 private:
  void OnNuke();

  Gtk::Fixed layout_;
  Gtk::Label warning_;
  Gtk::Button nukeButton_{"Nuke 'em ALL"};
  Gtk::Button noButton_{"No!"};
  std::array<Gtk::Image, 4> pictures_;
};

// Deletes the records file. False when it is not there to delete (or cannot be read); a failed
// deletion of a file that is there is not reported.
bool NukeRecords();

}  // namespace nuke
