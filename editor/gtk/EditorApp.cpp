// GVedit, the level editor: the application object reads the command line, goes into the game
// folder and runs the editor window until it closes.
#include <glib.h>

#include "editor/EditorDlg.h"
#include "editor/PosixFiles.h"
#include "editor/gtk/EditorWindow.h"
#include "platform/gtk/GtkUi.h"
#include "platform/gtk/PosixSystem.h"
#include "platform/gtk/ProgramStart.h"

namespace gvedit {

class CEditorApp {
 public:
  int Run(int argc, char** argv) {
    gv::gtk::ProgramStart start(
        {"GVedit", "The level editor of Gorlids Vrakka: builds its arenas.", true, true}, argc,
        argv);
    // A level named on the command line is where the user stood, before the game folder: its
    // absolute path, tidied of "." and ".." ("other/../gf/dm2.gor" is "/home/me/gf/dm2.gor").
    std::string file = start.Line().file;
    if (!file.empty()) {
      gchar* tidy = g_canonicalize_filename(file.c_str(), nullptr);
      file = tidy;
      g_free(tidy);
    }
    if (!start.Begin()) return 1;
    gtk::EditorWindow window;
    gv::gtk::GtkUi ui;
    gv::gtk::PosixSystem system;
    gv::CRandom random;
    PosixFiles files;
    CEditorDlg dlg({window, window, files, ui, system, random});
    window.Attach(dlg);
    dlg.OnInitDialog();
    window.show_all();
    if (!file.empty()) dlg.OpenFile(file);
    Gtk::Main::run(window);  // until the close box hides the window; Exit ends the process itself
    return 0;
  }
};

}  // namespace gvedit

int main(int argc, char** argv) { return gvedit::CEditorApp().Run(argc, argv); }
