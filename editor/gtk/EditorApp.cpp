// GVedit, the level editor: the application object runs the editor window until it closes.
#include <gtkmm/main.h>

#include "editor/EditorDlg.h"
#include "editor/PosixFiles.h"
#include "editor/gtk/EditorWindow.h"
#include "platform/gtk/GtkUi.h"
#include "platform/gtk/PosixSystem.h"

namespace gvedit {

class CEditorApp {
 public:
  int Run(int argc, char** argv) {
    Gtk::Main kit(argc, argv);
    gtk::EditorWindow window;
    gv::gtk::GtkUi ui;
    gv::gtk::PosixSystem system;
    gv::CRandom random;
    PosixFiles files;
    CEditorDlg dlg({window, window, files, ui, system, random});
    window.Attach(dlg);
    dlg.OnInitDialog();
    window.show_all();
    kit.run(window);  // until the close box hides the window; Exit ends the process itself
    return 0;
  }
};

}  // namespace gvedit

int main(int argc, char** argv) { return gvedit::CEditorApp().Run(argc, argv); }
