// The player entry dialog on GTK: controls, colours and event forwarding; the rules live in
// CPlayerEntryDlg. The other setup dialogs have views of their own.
#include "game/dialogs/gtk/SetupDialogViews.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>

#include "game/dialogs/PlayerEntryDlg.h"
#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/DialogKit.h"

namespace gv::gtk {

std::string RunPlayerEntryDlg(int playerNumber, const std::string& defaultName,
                              bool& computerSteered) {
  CPlayerEntryDlg behaviour;
  behaviour.playerNumber = playerNumber;
  behaviour.playerName = defaultName;
  ModalDialog dlg("", ModalDialog::kSetupLook | ModalDialog::kTraceMapping);
  ApplyDarkColours(dlg, EditColour::Default);
  const std::string colourClass =
      "gv-player-" + std::to_string(playerNumber < 1 || playerNumber > 4 ? 4 : playerNumber);

  Gtk::Entry prompt, name;
  prompt.set_editable(false);
  prompt.set_can_focus(false);
  prompt.set_has_frame(false);
  prompt.set_width_chars(32);
  name.set_max_length(CPlayerEntryDlg::kMaxName);
  TypeAsKept(name);
  name.set_activates_default(true);
  name.get_style_context()->add_class("gv-font-name");
  RoomForLetters(name, static_cast<int>(CPlayerEntryDlg::kMaxName));
  for (Gtk::Entry* e : {&prompt, &name}) e->get_style_context()->add_class(colourClass);
  Gtk::CheckButton human("Human"), computer("Computer");
  Gtk::Box choices(Gtk::ORIENTATION_HORIZONTAL, 12);
  choices.pack_start(human, Gtk::PACK_SHRINK);
  choices.pack_start(computer, Gtk::PACK_SHRINK);
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL, 8);
  page.set_border_width(12);
  page.pack_start(prompt, Gtk::PACK_SHRINK);
  page.pack_start(name, Gtk::PACK_SHRINK);
  page.pack_start(choices, Gtk::PACK_SHRINK);
  dlg.get_content_area()->pack_start(page, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* enter = dlg.add_button("Enter Arena", Gtk::RESPONSE_OK);
  // Clear of the dialog's edge, as the caption bar of a dialog with one would leave it.
  enter->set_margin_end(12);
  enter->set_margin_bottom(10);
  enter->set_can_default(true);
  enter->grab_default();

  CheckGroup group;
  group.Add(human, CPlayerEntryDlg::kHuman, [&] { return behaviour.humanChecked; });
  group.Add(computer, CPlayerEntryDlg::kComputer, [&] { return behaviour.computerChecked; });
  group.OnClick([&](int id) {
    id == CPlayerEntryDlg::kHuman ? behaviour.OnHuman() : behaviour.OnComputer();
  });

  behaviour.OnInitDialog();
  if (computerSteered) behaviour.OnComputer();
  group.Sync();
  prompt.set_text(behaviour.prompt);
  name.set_text(behaviour.playerName);
  name.grab_focus();
  // Escape closes without reading the field: the default name stays.
  if (dlg.RunModal() == Gtk::RESPONSE_OK) behaviour.OnEnterArena(name.get_text());
  computerSteered = behaviour.computerSteered;
  return behaviour.playerName;
}

}  // namespace gv::gtk
