// Nuke, the record reset tool: one modal dialog, and the program ends when it closes.
#include "nuke/NukeDlg.h"
#include "platform/gtk/ProgramStart.h"

int main(int argc, char** argv) {
  gv::gtk::ProgramStart start(
      {"Nuke", "Deletes the records of Gorlids Vrakka: highscores, statistics and saved games.",
       false, false},
      argc, argv);
  // Nuke only deletes: a player's folder that is not there is not made (there is nothing to nuke).
  if (!start.Begin(/*makePlayerFolder=*/false)) return 1;
  nuke::CNukeDlg dialog(!start.Folder().empty());
  dialog.run();
  return 0;
}
