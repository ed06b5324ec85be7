// The multiplayer setup on GTK: controls, colours and event forwarding; the rules live in
// CMultiplayerSetupDlg.
#include "game/dialogs/gtk/MultiplayerSetupView.h"

#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/SetupDialogViews.h"
#include "platform/gtk/KeyMap.h"

namespace gv::gtk {

MultiplayerSetupView::MultiplayerSetupView(Ui& ui, const MultiplayerChoice& start)
    : behaviour_(ui),
      dlg_("Multiplayer Setup", ModalDialog::kSetupLook | ModalDialog::kTraceMapping) {
  static_cast<MultiplayerChoice&>(behaviour_) = start;
  Build();
}

MultiplayerSetupView::~MultiplayerSetupView() { timer_.disconnect(); }

void MultiplayerSetupView::Build() {
  ApplyDarkColours(dlg_, EditColour::Default);
  dlg_.get_style_context()->add_class("gv-serif");

  for (auto* b : {&slow_, &medium_, &fast_}) speeds_.pack_start(*b, Gtk::PACK_SHRINK);

  for (Gtk::Entry* e : {&challengers_, &lives_, &rounds_}) {
    e->set_width_chars(4);
    e->set_activates_default(true);
  }
  custom_.set_width_chars(14);
  custom_.set_activates_default(true);
  arenas_.set_selection_mode(Gtk::SELECTION_SINGLE);
  for (const char* entry : CMultiplayerSetupDlg::kArenaList) arenas_.append(*StaticText(entry));
  arenasBorder_.add(arenas_);
  server_.set_row_spacing(4);
  server_.set_column_spacing(6);
  server_.attach(*StaticText("# of Challengers"), 0, 0);
  server_.attach(challengers_, 1, 0);
  server_.attach(*StaticText("(4 max)"), 2, 0);
  server_.attach(*StaticText("Arena Size"), 0, 1);
  server_.attach(arenasBorder_, 1, 1, 2, 1);
  server_.attach(*StaticText("Lives"), 0, 2);
  server_.attach(lives_, 1, 2);
  server_.attach(*StaticText("Rounds"), 0, 3);
  server_.attach(rounds_, 1, 3);

  sequence_.pack_start(original_, Gtk::PACK_SHRINK);
  sequence_.pack_start(customBox_, Gtk::PACK_SHRINK);
  sequence_.pack_start(custom_, Gtk::PACK_SHRINK);
  styles_.pack_start(deathmatch_, Gtk::PACK_SHRINK);
  styles_.pack_start(vrakka_, Gtk::PACK_SHRINK);

  right_.pack_start(*GroupBox("Level Sequence", sequence_), Gtk::PACK_SHRINK);
  right_.pack_start(*GroupBox("Game Style", styles_), Gtk::PACK_SHRINK);
  leftColumn_.pack_start(*GroupBox("Game Speed", speeds_), Gtk::PACK_SHRINK);
  columns_.pack_start(leftColumn_, Gtk::PACK_SHRINK);
  columns_.pack_start(*GroupBox("Server Options", server_), Gtk::PACK_SHRINK);
  columns_.pack_start(right_, Gtk::PACK_SHRINK);
  page_.set_border_width(10);
  page_.pack_start(columns_, Gtk::PACK_SHRINK);
  note_.set_justify(Gtk::JUSTIFY_CENTER);
  page_.pack_start(note_, Gtk::PACK_SHRINK);
  dlg_.get_content_area()->pack_start(page_, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* ok = dlg_.add_button("OK", Gtk::RESPONSE_OK);
  dlg_.add_button("Cancel", Gtk::RESPONSE_CANCEL);
  ok->set_can_default(true);
  ok->grab_default();

  using D = CMultiplayerSetupDlg;
  group_.Add(slow_, D::kSlow, [this] { return behaviour_.slowChecked; });
  group_.Add(medium_, D::kMedium, [this] { return behaviour_.mediumChecked; });
  group_.Add(fast_, D::kFast, [this] { return behaviour_.fastChecked; });
  group_.Add(original_, D::kOriginal, [this] { return behaviour_.originalChecked; });
  group_.Add(customBox_, D::kCustom, [this] { return behaviour_.customChecked; });
  group_.Add(deathmatch_, D::kDeathmatch, [this] { return behaviour_.deathmatchChecked; });
  group_.Add(vrakka_, D::kVrakka, [this] { return behaviour_.vrakkaChecked; });
  group_.OnClick([this](int id) { behaviour_.OnChoice(id); });

  // The key watch sees every key-down before the dialog does.
  dlg_.signal_key_press_event().connect(
      [this](GdkEventKey* e) {
        if (IsKeyDown(e)) behaviour_.OnKeyDown(VirtualKeyOf(e));
        return false;
      },
      false);
}

void MultiplayerSetupView::Collect() {
  fields_.challengers = challengers_.get_text();
  fields_.lives = lives_.get_text();
  fields_.rounds = rounds_.get_text();
  fields_.customSequenceFile = custom_.get_text();
  Gtk::ListBoxRow* row = arenas_.get_selected_row();
  fields_.arenaSelection = row ? row->get_index() : -1;
}

void MultiplayerSetupView::Show() {
  ShowText(challengers_, fields_.challengers);
  ShowText(lives_, fields_.lives);
  ShowText(rounds_, fields_.rounds);
  ShowText(custom_, fields_.customSequenceFile);
  Gtk::ListBoxRow* row = arenas_.get_selected_row();
  const int shown = row ? row->get_index() : -1;
  if (shown != fields_.arenaSelection) {
    if (Gtk::ListBoxRow* wanted = arenas_.get_row_at_index(fields_.arenaSelection))
      arenas_.select_row(*wanted);
    else
      arenas_.unselect_all();
  }
}

bool MultiplayerSetupView::OnTimer() {
  Collect();
  behaviour_.OnTimer(fields_);
  Show();
  return true;
}

MultiplayerChoice MultiplayerSetupView::Run() {
  behaviour_.OnInitDialog(fields_);
  Show();
  group_.Sync();
  timer_ =
      Glib::signal_timeout().connect([this] { return OnTimer(); }, CMultiplayerSetupDlg::kTimerMs);
  challengers_.grab_focus();

  for (;;) {
    if (dlg_.RunModal() != Gtk::RESPONSE_OK) {
      behaviour_.OnCancel();
      break;
    }
    Collect();
    const bool accepted = behaviour_.OnOk(fields_);
    Show();
    if (accepted) break;
  }
  timer_.disconnect();
  return behaviour_;
}

MultiplayerChoice RunMultiplayerSetupDlg(Ui& ui, const MultiplayerChoice& start) {
  MultiplayerSetupView view(ui, start);
  return view.Run();
}

}  // namespace gv::gtk
