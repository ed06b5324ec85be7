// The single player options on GTK: controls, colours and event forwarding; the rules live in
// CSinglePlayerOptionsDlg.
#include "game/dialogs/gtk/SinglePlayerOptionsView.h"

#include "game/dialogs/PlayerEntryDlg.h"
#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/SetupDialogViews.h"
#include "platform/gtk/ShownText.h"

namespace gv::gtk {

SinglePlayerOptionsView::SinglePlayerOptionsView(RecordsStore& records, Ui& ui)
    : behaviour_(records, ui),
      dlg_("Single Player Options", ModalDialog::kSetupLook | ModalDialog::kTraceMapping) {
  Build();
}

SinglePlayerOptionsView::~SinglePlayerOptionsView() { timer_.disconnect(); }

void SinglePlayerOptionsView::Build() {
  ApplyDarkColours(dlg_, EditColour::Default);
  dlg_.get_style_context()->add_class("gv-serif");

  for (auto* b : {&easy_, &medium_, &hard_}) skills_.pack_start(*b, Gtk::PACK_SHRINK);

  const char* fonts[3] = {"gv-font-large", "gv-font-medium", "gv-font-small"};
  table_.set_row_spacing(4);
  table_.set_column_spacing(6);
  for (int i = 0; i < 3; ++i) {
    RoomForLetters(names_[i], static_cast<int>(CPlayerEntryDlg::kMaxName));
    scores_[i].set_width_chars(i == 0 ? 5 : i == 1 ? 6 : 9);
    scores_[i].set_alignment(Gtk::ALIGN_END);
    for (Gtk::Entry* e : {&names_[i], &scores_[i]}) e->get_style_context()->add_class(fonts[i]);
    table_.attach(names_[i], 0, i);
    table_.attach(scores_[i], 1, i);
  }
  says_ = StaticText("*topPlayer* says:");
  table_.attach(*says_, 0, 3, 2, 1);
  message_.set_editable(false);
  message_.set_cursor_visible(false);
  message_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  message_.set_size_request(-1, 60);
  message_.get_style_context()->add_class("gv-static");
  messageBorder_.add(message_);
  table_.attach(messageBorder_, 0, 4, 2, 1);

  columns_.set_border_width(10);
  left_.pack_start(*GroupBox("Skill Level", skills_), Gtk::PACK_SHRINK);
  columns_.pack_start(left_, Gtk::PACK_SHRINK);
  columns_.pack_start(*GroupBox("Top Challengers", table_), Gtk::PACK_EXPAND_WIDGET);
  dlg_.get_content_area()->pack_start(columns_, Gtk::PACK_EXPAND_WIDGET);
  ok_ = dlg_.add_button("OK", Gtk::RESPONSE_OK);
  dlg_.add_button("Cancel", Gtk::RESPONSE_CANCEL);
  ok_->set_can_default(true);
  ok_->grab_default();

  using D = CSinglePlayerOptionsDlg;
  group_.Add(easy_, D::kEasy, [this] { return behaviour_.easyChecked; });
  group_.Add(medium_, D::kMedium, [this] { return behaviour_.mediumChecked; });
  group_.Add(hard_, D::kHard, [this] { return behaviour_.hardChecked; });
  group_.OnClick([this](int id) {
    behaviour_.OnSkill(id);
    Show();
  });
}

void SinglePlayerOptionsView::Show() {
  ShowText(names_[0], ShownText(behaviour_.name1));
  ShowText(names_[1], ShownText(behaviour_.name2));
  ShowText(names_[2], ShownText(behaviour_.name3));
  ShowText(scores_[0], std::to_string(behaviour_.score1));
  ShowText(scores_[1], std::to_string(behaviour_.score2));
  ShowText(scores_[2], std::to_string(behaviour_.score3));
  says_->set_text(ShownText(behaviour_.messageLabel));
  message_.get_buffer()->set_text(ShownText(behaviour_.message));
}

bool SinglePlayerOptionsView::OnTimer() {
  behaviour_.OnTimer();
  FlashText(names_[0], behaviour_.FirstRowColour());
  FlashText(scores_[0], behaviour_.FirstRowColour());
  return true;
}

std::string SinglePlayerOptionsView::Run() {
  // The resource's label text goes at once; the first load brings the first name's.
  says_->set_text(behaviour_.messageLabel);
  behaviour_.OnInitDialog();
  Show();
  group_.Sync();
  // The rows below the first take the colour current when they are drawn: the opening's.
  for (auto* fields : {&names_, &scores_})
    for (Gtk::Entry& e : *fields) {
      e.get_style_context()->add_class("gv-flash");
      PaintText(e, behaviour_.FirstRowColour());
    }
  timer_ = Glib::signal_timeout().connect([this] { return OnTimer(); },
                                          CSinglePlayerOptionsDlg::kTimerMs);
  ok_->grab_focus();

  for (;;) {
    if (dlg_.RunModal() != Gtk::RESPONSE_OK) {
      behaviour_.OnCancel();
      break;
    }
    if (behaviour_.OnOk({scores_[0].get_text(), scores_[1].get_text(), scores_[2].get_text()}))
      break;
  }
  timer_.disconnect();
  return behaviour_.skill;
}

std::string RunSinglePlayerOptionsDlg(RecordsStore& records, Ui& ui, int& colourCycle) {
  SinglePlayerOptionsView view(records, ui);
  view.behaviour().colourCycle = colourCycle;
  const std::string skill = view.Run();
  colourCycle = view.behaviour().colourCycle;
  return skill;
}

}  // namespace gv::gtk
