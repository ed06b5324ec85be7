// The editor's main window: menu 130 over a drawing area that shows the title picture or the whole
// arena, file dialogs, files dropped from a file manager, F1 for Help. Clicks, commands and paints
// go to the window's behaviour, CEditorDlg.
#pragma once

#include <cairomm/surface.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/filechooser.h>
#include <gtkmm/menubar.h>
#include <gtkmm/window.h>

#include <map>
#include <memory>

#include "editor/EditorDlg.h"
#include "editor/EditorServices.h"

namespace gvedit::gtk {

// The editor's pictures, decoded once from the compiled-in bundle ("/gorlids/editor/<id>.png").
class PictureStore {
 public:
  // Null when the bundle has no such picture.
  Cairo::RefPtr<Cairo::ImageSurface> Get(int id);
  // The icon pixbuf "<id>.png", or one of its smaller sizes ("<id>-32.png").
  static Glib::RefPtr<Gdk::Pixbuf> Pixbuf(const std::string& name);

 private:
  std::map<int, Cairo::RefPtr<Cairo::ImageSurface>> cache_;
};

class EditorWindow final : public Gtk::Window, public EditorView, public EditorDialogs {
 public:
  EditorWindow();
  ~EditorWindow() override;

  // The behaviour is made after the window (it draws through it); the window runs it from then on.
  void Attach(CEditorDlg& dlg);

  // EditorView
  void DrawPicture(int id, int x, int y) override;
  void SetClientSize(int width, int height) override;
  void SetTitle(const std::string& title) override;
  void Invalidate() override;
  void Beep() override;

  // EditorDialogs
  std::optional<std::string> ChooseFileToOpen() override;
  std::optional<std::string> ChooseFileToSave(const std::string& proposed) override;
  void ShowHelp() override;
  void ShowAbout() override;

 private:
  void BuildMenu();
  void OnCommand(int command);
  bool OnDraw(const Cairo::RefPtr<Cairo::Context>& cr);
  bool OnButtonPress(GdkEventButton* event);
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_delete_event(GdkEventAny* event) override;
  void OnDropped(const Glib::RefPtr<Gdk::DragContext>& context, int x, int y,
                 const Gtk::SelectionData& data, guint info, guint time);
  void AddFilters(Gtk::FileChooser& chooser);

  CEditorDlg* dlg_ = nullptr;
  PictureStore pictures_;
  Gtk::Box box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::MenuBar menuBar_;
  Gtk::DrawingArea area_;
  Cairo::RefPtr<Cairo::ImageSurface> surface_;
  Cairo::RefPtr<Cairo::Context> cr_;
  bool repaintDue_ = true;
  bool painting_ = false;  // inside OnDraw: the whole surface is copied anyway
};

}  // namespace gvedit::gtk
