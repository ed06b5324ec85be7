// The "Multiplayer Setup" dialog on GTK: game speed, the server's options (challengers, arena size,
// lives, rounds), the level sequence and the game style.
#pragma once

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>

#include "game/dialogs/MultiplayerSetupDlg.h"
#include "game/dialogs/gtk/DialogKit.h"

namespace gv::gtk {

class MultiplayerSetupView {
 public:
  // Opens with the choices of `start`.
  MultiplayerSetupView(Ui& ui, const MultiplayerChoice& start);
  ~MultiplayerSetupView();

  // Runs the dialog until OK is accepted or it is cancelled: every choice ("none" in `speed` when
  // cancelled).
  MultiplayerChoice Run();

 private:
  void Build();
  // The fields as typed and chosen into `fields_`.
  void Collect();
  // `fields_` into the fields, where they differ.
  void Show();
  bool OnTimer();

  CMultiplayerSetupDlg behaviour_;
  SetupFields fields_;
  ModalDialog dlg_;
  Gtk::CheckButton slow_{"Slow"}, medium_{"Medium"}, fast_{"Fast"};
  Gtk::Entry challengers_, lives_, rounds_, custom_;
  Gtk::ListBox arenas_;
  Gtk::CheckButton original_{"Original"}, customBox_{"Custom"};
  Gtk::CheckButton deathmatch_{"Deathmatch"}, vrakka_{"Vrakka!"};
  Gtk::Label note_{"Please see Multiplayer.txt for more information"};
  // The containers come after what they hold, so they go first.
  Gtk::Box speeds_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Frame arenasBorder_;
  Gtk::Grid server_;
  Gtk::Box sequence_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Box styles_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Box right_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Box leftColumn_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Box columns_{Gtk::ORIENTATION_HORIZONTAL, 10};
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 10};
  CheckGroup group_;
  sigc::connection timer_;
};

}  // namespace gv::gtk
