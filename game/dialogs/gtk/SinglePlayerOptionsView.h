// The "Single Player Options" dialog on GTK: the skill check boxes, the three best challengers of
// the skill shown, the first one's message, and the first row flashing.
#pragma once

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <array>
#include <string>

#include "game/dialogs/SinglePlayerOptionsDlg.h"
#include "game/dialogs/gtk/DialogKit.h"

namespace gv::gtk {

class SinglePlayerOptionsView {
 public:
  SinglePlayerOptionsView(RecordsStore& records, Ui& ui);
  ~SinglePlayerOptionsView();

  // Runs the dialog until OK is accepted or it is cancelled: the chosen skill, "none" when
  // cancelled.
  std::string Run();
  CSinglePlayerOptionsDlg& behaviour() { return behaviour_; }

 private:
  void Build();
  // The behaviour's names, scores and message into the fields.
  void Show();
  bool OnTimer();

  CSinglePlayerOptionsDlg behaviour_;
  ModalDialog dlg_;
  Gtk::CheckButton easy_{"Easy"}, medium_{"Medium"}, hard_{"Hard"};
  std::array<Gtk::Entry, 3> names_, scores_;
  Gtk::Label* says_ = nullptr;  // "<first name> says:"
  Gtk::TextView message_;
  // The containers come after what they hold, so they go first.
  Gtk::Box skills_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Frame messageBorder_;
  Gtk::Grid table_;
  Gtk::Box left_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Box columns_{Gtk::ORIENTATION_HORIZONTAL, 10};
  Gtk::Button* ok_ = nullptr;
  CheckGroup group_;
  sigc::connection timer_;
};

}  // namespace gv::gtk
