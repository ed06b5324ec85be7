// Nuke, the record reset tool: one modal dialog, and the program ends when it closes.
#include <gtkmm/main.h>

#include "nuke/NukeDlg.h"

int main(int argc, char** argv) {
  Gtk::Main kit(argc, argv);
  nuke::CNukeDlg dialog;
  dialog.run();
  return 0;
}
