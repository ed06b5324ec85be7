// The replays list and the practice choice on GTK: controls and event forwarding.
#include "game/dialogs/gtk/ReplayViews.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/liststore.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>

#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/DialogKit.h"

namespace gv::gtk {

namespace {

enum { kWatch = 1 };

class ReplaysView {
 public:
  explicit ReplaysView(CReplaysDlg& behaviour)
      : behaviour_(behaviour), dlg_("Replays", ModalDialog::kFrameCentred) {
    ApplyDarkColours(dlg_, EditColour::Default);
    columns_.add(date_);
    columns_.add(kind_);
    columns_.add(skill_);
    columns_.add(names_);
    columns_.add(scores_);
    columns_.add(mark_);
    store_ = Gtk::ListStore::create(columns_);
    for (const CReplaysDlg::Row& row : behaviour_.rows) {
      Gtk::TreeModel::Row r = *store_->append();
      r[date_] = row.error.empty() ? row.date : row.file;
      r[kind_] = row.kind;
      r[skill_] = row.skill;
      r[names_] = row.error.empty() ? row.names : "(cannot be watched)";
      r[scores_] = row.scores;
      r[mark_] = row.highscore ? "highscore" : "";
    }
    list_.set_model(store_);
    list_.append_column("Date", date_);
    list_.append_column("Game", kind_);
    list_.append_column("Skill", skill_);
    list_.append_column("Players", names_);
    list_.append_column("Scores", scores_);
    list_.append_column("", mark_);
    list_.set_headers_visible(true);
    scroll_.add(list_);
    scroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll_.set_size_request(620, 300);
    page_.set_border_width(12);
    page_.pack_start(*StaticText(behaviour_.rows.empty() ? "No games are kept yet: play one first."
                                                         : "The last 20 games, and every game "
                                                           "that made a highscore:"),
                     Gtk::PACK_SHRINK);
    page_.pack_start(scroll_, Gtk::PACK_EXPAND_WIDGET);
    page_.pack_start(why_, Gtk::PACK_SHRINK);
    why_.set_xalign(0);
    why_.set_line_wrap(true);
    dlg_.get_content_area()->pack_start(page_, Gtk::PACK_EXPAND_WIDGET);
    watch_ = dlg_.add_button("Watch", kWatch);
    dlg_.add_button("Close", Gtk::RESPONSE_CLOSE);
    watch_->set_can_default(true);
    watch_->grab_default();
    list_.get_selection()->signal_changed().connect([this] { OnSelect(); });
    list_.signal_row_activated().connect(
        [this](const Gtk::TreeModel::Path&, Gtk::TreeViewColumn*) { dlg_.response(kWatch); });
    if (behaviour_.selected >= 0) list_.get_selection()->select(store_->children()[0]);
    Sync();
  }

  std::optional<replay::Replay> Run() {
    dlg_.show_all();
    list_.grab_focus();
    while (dlg_.RunAsShown() == kWatch) {
      if (behaviour_.OnWatch()) return std::move(behaviour_.watch);
      Sync();
    }
    return std::nullopt;
  }

 private:
  void OnSelect() {
    const auto it = list_.get_selection()->get_selected();
    if (it) behaviour_.OnSelect(store_->get_path(it)[0]);
    Sync();
  }
  void Sync() {
    watch_->set_sensitive(behaviour_.CanWatch());
    const int s = behaviour_.selected;
    why_.set_text(s >= 0 && s < static_cast<int>(behaviour_.rows.size()) ? behaviour_.rows[s].error
                                                                         : std::string());
  }

  CReplaysDlg& behaviour_;
  ModalDialog dlg_;
  Gtk::TreeModelColumnRecord columns_;
  Gtk::TreeModelColumn<Glib::ustring> date_, kind_, skill_, names_, scores_, mark_;
  Glib::RefPtr<Gtk::ListStore> store_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::ScrolledWindow scroll_;
  Gtk::TreeView list_;
  Gtk::Label why_;
  Gtk::Button* watch_ = nullptr;
};

class PracticeView {
 public:
  explicit PracticeView(CPracticeDlg& behaviour)
      : behaviour_(behaviour), dlg_("Practice a level", ModalDialog::kFrameCentred) {
    ApplyDarkColours(dlg_, EditColour::Default);
    for (const CPracticeDlg::Level& l : behaviour_.levels)
      levels_.append(l.name + (l.arena == kArenaLarge ? "  (large arena)" : ""));
    if (!behaviour_.levels.empty()) levels_.set_active(behaviour_.level);
    levels_.signal_changed().connect(
        [this] { behaviour_.OnLevel(levels_.get_active_row_number()); });
    Gtk::RadioButton::Group group = easy_.get_group();
    normal_.set_group(group);
    hard_.set_group(group);
    (behaviour_.skill == kSkillEasy   ? easy_
     : behaviour_.skill == kSkillHard ? hard_
                                      : normal_)
        .set_active(true);
    for (auto [button, skill] : {std::pair{&easy_, kSkillEasy}, std::pair{&normal_, kSkillNormal},
                                 std::pair{&hard_, kSkillHard}})
      button->signal_toggled().connect([this, button, skill] {
        if (button->get_active()) behaviour_.OnSkill(skill);
      });
    skills_.pack_start(easy_, Gtk::PACK_SHRINK);
    skills_.pack_start(normal_, Gtk::PACK_SHRINK);
    skills_.pack_start(hard_, Gtk::PACK_SHRINK);
    page_.set_border_width(12);
    page_.pack_start(*StaticText("Play one level as often as you like: no highscore, no records."),
                     Gtk::PACK_SHRINK);
    page_.pack_start(*StaticText("Level"), Gtk::PACK_SHRINK);
    page_.pack_start(levels_, Gtk::PACK_SHRINK);
    page_.pack_start(*GroupBox("Skill", skills_), Gtk::PACK_SHRINK);
    dlg_.get_content_area()->pack_start(page_, Gtk::PACK_EXPAND_WIDGET);
    Gtk::Button* ok = dlg_.add_button("Practice", Gtk::RESPONSE_OK);
    dlg_.add_button("Cancel", Gtk::RESPONSE_CANCEL);
    ok->set_can_default(true);
    ok->grab_default();
    ok->set_sensitive(!behaviour_.levels.empty());
    ok_ = ok;
  }

  bool Run() {
    dlg_.show_all();
    // Enter practises the level shown.
    ok_->grab_focus();
    if (dlg_.RunAsShown() == Gtk::RESPONSE_OK) behaviour_.OnOk();
    return behaviour_.chosen;
  }

 private:
  CPracticeDlg& behaviour_;
  ModalDialog dlg_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box skills_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::ComboBoxText levels_;
  Gtk::RadioButton easy_{"easy"}, normal_{"normal"}, hard_{"hard"};
  Gtk::Button* ok_ = nullptr;
};

}  // namespace

std::optional<replay::Replay> RunReplaysDlg(const replay::ReplayStore& store,
                                            const CReplaysDlg::LevelFinder& findStandard) {
  CReplaysDlg behaviour(store, findStandard);
  return ReplaysView(behaviour).Run();
}

bool RunPracticeDlg(CPracticeDlg& behaviour) { return PracticeView(behaviour).Run(); }

}  // namespace gv::gtk
