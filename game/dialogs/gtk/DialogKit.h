// What the game's GTK dialogs are built from: the modal dialog and the modal window they run in,
// left-aligned static text, framed groups, check boxes whose states a behaviour keeps, and the
// edit fields' small habits.
#pragma once

#include <gdk/gdk.h>
#include <glibmm/main.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace gv::gtk {

// A modal dialog over the current top window, registered as the top window while it runs so that
// the message boxes it raises sit on it.
class ModalDialog : public Gtk::Dialog {
 public:
  // What a dialog may have beyond the plain dark one, or-ed together.
  enum Option : unsigned {
    kSetupLook = 1,     // the setup dialogs' colours, fonts and check boxes
    kTraceMapping = 2,  // its mapping marked for the menu's timing figures
    // Centred by its frame on the top window, as the toolkit places a dialog by itself (the net
    // game's dialogs and the preferences); otherwise its client area stands where it would without
    // a window manager.
    kFrameCentred = 4,
  };

  // An empty caption: no caption bar.
  explicit ModalDialog(const std::string& caption = {}, unsigned options = 0);
  // Shows everything in it and runs it: its response.
  int RunModal();
  // Runs it with what is shown chosen beforehand.
  int RunAsShown();
};

// A modal window with a caption over the current top window, run by a nested loop until Close.
// Escape closes it, as Cancel closes a dialog.
class ModalWindow : public Gtk::Window {
 public:
  explicit ModalWindow(const std::string& caption);
  ~ModalWindow() override;

  void RunModal();
  void Close();

 private:
  Glib::RefPtr<Glib::MainLoop> loop_;
};

// A left-aligned label, owned by the container it goes into.
Gtk::Label* StaticText(const std::string& text);

// A frame with `caption` around `inside`, owned by the container it goes into.
Gtk::Frame* GroupBox(const std::string& caption, Gtk::Widget& inside);

bool IsEnter(const GdkEventKey* e);

// Enter closes `dlg` with OK wherever the focus is.
void CloseOnEnter(ModalDialog& dlg);

// A one-line name field shows the name as it will be kept while it is typed or pasted: line
// breaks and tabs as spaces (a name never holds them), and letters the records cannot hold in
// their plain-letter forms.
void TypeAsKept(Gtk::Entry& field);
// The same for a message field, whose line breaks stay.
void TypeAsKept(Gtk::TextView& field);

// Makes `entry` wide enough to show `letters` of the widest letter, W, whole in its own font (as
// its style classes give it), now and whenever its style changes.
void RoomForLetters(Gtk::Entry& entry, int letters);

// Sets the field's text only when it differs: the cursor and selection stay where they are.
void ShowText(Gtk::Entry& entry, const std::string& text);

// The text colour of an edit field, kept for good.
void PaintText(Gtk::Entry& entry, Rgb colour);

// A flash of the text colour: on the text's laid-out form only, and the field drawn again, so that
// nothing of the dialog's style or size is worked out anew at each flash.
void FlashText(Gtk::Entry& entry, Rgb colour);

// Check boxes that a behaviour keeps exclusive: a click goes to the behaviour, and the check
// states come back from it.
class CheckGroup {
 public:
  void Add(Gtk::CheckButton& box, int id, std::function<bool()> checked);
  void OnClick(std::function<void(int)> f) { onClick_ = std::move(f); }
  void Sync();

 private:
  struct Entry {
    Gtk::CheckButton* box;
    int id;
    std::function<bool()> checked;
  };
  std::vector<Entry> entries_;
  std::function<void(int)> onClick_;
  bool syncing_ = false;
};

}  // namespace gv::gtk
