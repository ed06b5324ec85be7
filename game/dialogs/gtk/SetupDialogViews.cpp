// The setup dialogs on GTK: controls, colours and event forwarding; the rules live in the
// behaviour classes.
#include "game/dialogs/gtk/SetupDialogViews.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/textview.h>

#include <vector>

#include "game/dialogs/PlayerEntryDlg.h"
#include "game/dialogs/SinglePlayerOptionsDlg.h"
#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/MapTrace.h"
#include "game/dialogs/gtk/SingleLineField.h"
#include "platform/gtk/KeyMap.h"
#include "platform/gtk/ShownText.h"
#include "platform/gtk/TopWindow.h"

namespace gv::gtk {

namespace {

// What the shared dark scheme leaves to each dialog: the flashing colours of the first row, the
// three bold sizes of the challengers' rows, the players' colours and the read-only message. The
// check boxes are plain red squares, filled when checked: the theme's tick is a picture whose
// loader alone would add more than 6 MB to the game for as long as it runs.
constexpr const char* kSetupCss = R"css(
.gv-dark entry.gv-flash { color: #ff0000; }
.gv-dark entry.gv-player-1 { color: #00ff00; }
.gv-dark entry.gv-player-2 { color: #ff6b24; }
.gv-dark entry.gv-player-3 { color: #0000ff; }
.gv-dark entry.gv-player-4 { color: #ff0000; }
.gv-dark entry.gv-flash, .gv-dark entry.gv-player-1,
.gv-dark entry.gv-player-2, .gv-dark entry.gv-player-3, .gv-dark entry.gv-player-4 {
  background-color: #000000; background-image: none; }
.gv-dark check { -gtk-icon-source: none; background-image: none; background-color: #000000;
  border: 1px solid #ff0000; border-radius: 2px; box-shadow: none;
  min-width: 12px; min-height: 12px; }
.gv-dark check:checked { background-color: #ff0000; box-shadow: inset 0 0 0 2px #000000; }
.gv-dark check:hover { border-color: #ff8080; }
.gv-dark list, .gv-dark list row { background-color: #000000; }
.gv-dark list row:selected { background-color: #5a0000; }
.gv-dark list row label { background-color: transparent; }
.gv-dark textview.gv-static text { color: #ff0000; background-color: #000000; }
.gv-dark .gv-font-large { font-family: Sans; font-weight: bold; font-size: 30px; }
.gv-dark .gv-font-medium { font-family: Sans; font-weight: bold; font-size: 21px; }
.gv-dark .gv-font-small { font-family: Sans; font-weight: bold; font-size: 13px; }
.gv-dark .gv-font-name { font-family: Sans; font-weight: bold; font-size: 16px; }
)css";

void InstallSetupStyles() {
  static bool installed = false;
  if (installed) return;
  auto screen = Gdk::Screen::get_default();
  if (!screen) return;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(kSetupCss);
  Gtk::StyleContext::add_provider_for_screen(screen, provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  installed = true;
}

// A modal dialog over the current top window, registered as the top window while it runs so that
// the message boxes it raises sit on it.
class SetupDialog : public Gtk::Dialog {
 public:
  explicit SetupDialog(const std::string& title) {
    set_title(title);
    set_modal(true);
    set_resizable(false);
    set_decorated(!title.empty());
    PlaceOver(*this, CurrentTopWindow());
    InstallSetupStyles();
    TraceMapping(*this);
  }
  int RunModal() {
    show_all();
    return RunOnTop(*this);
  }
};

Gtk::Label* StaticText(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_halign(Gtk::ALIGN_START);
  return label;
}

Gtk::Frame* GroupBox(const std::string& caption, Gtk::Widget& inside) {
  auto* frame = Gtk::make_managed<Gtk::Frame>(caption);
  inside.set_margin_start(8);
  inside.set_margin_end(8);
  inside.set_margin_top(4);
  inside.set_margin_bottom(6);
  frame->add(inside);
  return frame;
}

// The text colour of an edit field by the attributes of its text alone. The field keeps them for
// good; a flash changes them on the text's laid-out form only and draws the field again, so that
// nothing of the dialog's style or size is worked out anew five times a second.
Pango::AttrList TextColour(Rgb colour) {
  Pango::AttrList attributes;
  auto foreground =
      Pango::Attribute::create_attr_foreground(colour.r * 257, colour.g * 257, colour.b * 257);
  attributes.insert(foreground);
  return attributes;
}

void PaintText(Gtk::Entry& entry, Rgb colour) {
  Pango::AttrList attributes = TextColour(colour);
  entry.set_attributes(attributes);
}

void FlashText(Gtk::Entry& entry, Rgb colour) {
  Pango::AttrList attributes = TextColour(colour);
  entry.get_layout()->set_attributes(attributes);
  entry.queue_draw();
}

void ShowText(Gtk::Entry& entry, const std::string& text) {
  if (entry.get_text() != text) entry.set_text(text);
}

// Check boxes that the behaviour keeps exclusive: a click goes to the behaviour, and the check
// states come back from it.
class CheckGroup {
 public:
  void Add(Gtk::CheckButton& box, int id, std::function<bool()> checked) {
    entries_.push_back({&box, id, std::move(checked)});
    box.signal_clicked().connect([this, id] {
      if (syncing_) return;
      if (onClick_) onClick_(id);
      Sync();
    });
  }
  void OnClick(std::function<void(int)> f) { onClick_ = std::move(f); }
  void Sync() {
    syncing_ = true;
    for (auto& e : entries_) e.box->set_active(e.checked());
    syncing_ = false;
  }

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

}  // namespace

std::string RunSinglePlayerOptionsDlg(RecordsStore& records, Ui& ui) {
  CSinglePlayerOptionsDlg behaviour(records, ui);
  SetupDialog dlg("Single Player Options");
  ApplyDarkColours(dlg, EditColour::Default);
  dlg.get_style_context()->add_class("gv-serif");

  Gtk::CheckButton easy("Easy"), medium("Medium"), hard("Hard");
  Gtk::Box skills(Gtk::ORIENTATION_VERTICAL, 4);
  for (auto* b : {&easy, &medium, &hard}) skills.pack_start(*b, Gtk::PACK_SHRINK);

  std::array<Gtk::Entry, 3> names, scores;
  const char* fonts[3] = {"gv-font-large", "gv-font-medium", "gv-font-small"};
  Gtk::Grid table;
  table.set_row_spacing(4);
  table.set_column_spacing(6);
  for (int i = 0; i < 3; ++i) {
    names[i].set_width_chars(i == 0 ? 14 : i == 1 ? 18 : 26);
    scores[i].set_width_chars(i == 0 ? 5 : i == 1 ? 6 : 9);
    scores[i].set_alignment(Gtk::ALIGN_END);
    for (Gtk::Entry* e : {&names[i], &scores[i]}) e->get_style_context()->add_class(fonts[i]);
    table.attach(names[i], 0, i);
    table.attach(scores[i], 1, i);
  }
  Gtk::Label* label = StaticText("*topPlayer* says:");
  table.attach(*label, 0, 3, 2, 1);
  Gtk::TextView message;
  message.set_editable(false);
  message.set_cursor_visible(false);
  message.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  message.set_size_request(-1, 60);
  message.get_style_context()->add_class("gv-static");
  Gtk::Frame messageBorder;
  messageBorder.add(message);
  table.attach(messageBorder, 0, 4, 2, 1);

  Gtk::Box columns(Gtk::ORIENTATION_HORIZONTAL, 10);
  columns.set_border_width(10);
  Gtk::Box left(Gtk::ORIENTATION_VERTICAL, 10);
  left.pack_start(*GroupBox("Skill Level", skills), Gtk::PACK_SHRINK);
  columns.pack_start(left, Gtk::PACK_SHRINK);
  columns.pack_start(*GroupBox("Top Challengers", table), Gtk::PACK_EXPAND_WIDGET);
  dlg.get_content_area()->pack_start(columns, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* ok = dlg.add_button("OK", Gtk::RESPONSE_OK);
  dlg.add_button("Cancel", Gtk::RESPONSE_CANCEL);
  ok->set_can_default(true);
  ok->grab_default();

  auto showMembers = [&] {
    ShowText(names[0], ShownText(behaviour.name1));
    ShowText(names[1], ShownText(behaviour.name2));
    ShowText(names[2], ShownText(behaviour.name3));
    ShowText(scores[0], std::to_string(behaviour.score1));
    ShowText(scores[1], std::to_string(behaviour.score2));
    ShowText(scores[2], std::to_string(behaviour.score3));
    label->set_text(ShownText(behaviour.messageLabel));
    message.get_buffer()->set_text(ShownText(behaviour.message));
  };

  CheckGroup group;
  group.Add(easy, CSinglePlayerOptionsDlg::kEasy, [&] { return behaviour.easyChecked; });
  group.Add(medium, CSinglePlayerOptionsDlg::kMedium, [&] { return behaviour.mediumChecked; });
  group.Add(hard, CSinglePlayerOptionsDlg::kHard, [&] { return behaviour.hardChecked; });
  group.OnClick([&](int id) {
    behaviour.OnSkill(id);
    showMembers();
  });

  // The resource's label text goes at once; the first load brings the first name's.
  label->set_text(behaviour.messageLabel);
  behaviour.OnInitDialog();
  showMembers();
  group.Sync();
  // The rows below the first take the colour current when they are drawn: the opening's.
  for (auto* fields : {&names, &scores})
    for (Gtk::Entry& e : *fields) {
      e.get_style_context()->add_class("gv-flash");
      PaintText(e, behaviour.FirstRowColour());
    }
  auto timer = Glib::signal_timeout().connect(
      [&] {
        behaviour.OnTimer();
        FlashText(names[0], behaviour.FirstRowColour());
        FlashText(scores[0], behaviour.FirstRowColour());
        return true;
      },
      CSinglePlayerOptionsDlg::kTimerMs);
  ok->grab_focus();

  for (;;) {
    if (dlg.RunModal() != Gtk::RESPONSE_OK) {
      behaviour.OnCancel();
      break;
    }
    if (behaviour.OnOk({scores[0].get_text(), scores[1].get_text(), scores[2].get_text()})) break;
  }
  timer.disconnect();
  return behaviour.skill;
}

MultiplayerChoice RunMultiplayerSetupDlg(Ui& ui, const MultiplayerChoice& start) {
  CMultiplayerSetupDlg behaviour(ui);
  static_cast<MultiplayerChoice&>(behaviour) = start;
  SetupDialog dlg("Multiplayer Setup");
  ApplyDarkColours(dlg, EditColour::Default);
  dlg.get_style_context()->add_class("gv-serif");

  Gtk::CheckButton slow("Slow"), medium("Medium"), fast("Fast");
  Gtk::Box speeds(Gtk::ORIENTATION_VERTICAL, 4);
  for (auto* b : {&slow, &medium, &fast}) speeds.pack_start(*b, Gtk::PACK_SHRINK);

  Gtk::Entry challengers, lives, rounds, custom;
  for (Gtk::Entry* e : {&challengers, &lives, &rounds}) {
    e->set_width_chars(4);
    e->set_activates_default(true);
  }
  custom.set_width_chars(14);
  custom.set_activates_default(true);
  Gtk::ListBox arenas;
  arenas.set_selection_mode(Gtk::SELECTION_SINGLE);
  for (const char* entry : CMultiplayerSetupDlg::kArenaList) arenas.append(*StaticText(entry));
  Gtk::Frame arenasBorder;
  arenasBorder.add(arenas);
  Gtk::Grid server;
  server.set_row_spacing(4);
  server.set_column_spacing(6);
  server.attach(*StaticText("# of Challengers"), 0, 0);
  server.attach(challengers, 1, 0);
  server.attach(*StaticText("(4 max)"), 2, 0);
  server.attach(*StaticText("Arena Size"), 0, 1);
  server.attach(arenasBorder, 1, 1, 2, 1);
  server.attach(*StaticText("Lives"), 0, 2);
  server.attach(lives, 1, 2);
  server.attach(*StaticText("Rounds"), 0, 3);
  server.attach(rounds, 1, 3);

  Gtk::CheckButton original("Original"), customBox("Custom");
  Gtk::Box sequence(Gtk::ORIENTATION_VERTICAL, 4);
  sequence.pack_start(original, Gtk::PACK_SHRINK);
  sequence.pack_start(customBox, Gtk::PACK_SHRINK);
  sequence.pack_start(custom, Gtk::PACK_SHRINK);
  Gtk::CheckButton deathmatch("Deathmatch"), vrakka("Vrakka!");
  Gtk::Box styles(Gtk::ORIENTATION_VERTICAL, 4);
  styles.pack_start(deathmatch, Gtk::PACK_SHRINK);
  styles.pack_start(vrakka, Gtk::PACK_SHRINK);

  Gtk::Box columns(Gtk::ORIENTATION_HORIZONTAL, 10);
  Gtk::Box right(Gtk::ORIENTATION_VERTICAL, 10);
  right.pack_start(*GroupBox("Level Sequence", sequence), Gtk::PACK_SHRINK);
  right.pack_start(*GroupBox("Game Style", styles), Gtk::PACK_SHRINK);
  Gtk::Box leftColumn(Gtk::ORIENTATION_VERTICAL, 10);
  leftColumn.pack_start(*GroupBox("Game Speed", speeds), Gtk::PACK_SHRINK);
  columns.pack_start(leftColumn, Gtk::PACK_SHRINK);
  columns.pack_start(*GroupBox("Server Options", server), Gtk::PACK_SHRINK);
  columns.pack_start(right, Gtk::PACK_SHRINK);
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL, 10);
  page.set_border_width(10);
  page.pack_start(columns, Gtk::PACK_SHRINK);
  Gtk::Label note("Please see Multiplayer.txt for more information");
  note.set_justify(Gtk::JUSTIFY_CENTER);
  page.pack_start(note, Gtk::PACK_SHRINK);
  dlg.get_content_area()->pack_start(page, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* ok = dlg.add_button("OK", Gtk::RESPONSE_OK);
  dlg.add_button("Cancel", Gtk::RESPONSE_CANCEL);
  ok->set_can_default(true);
  ok->grab_default();

  SetupFields fields;
  auto collect = [&] {
    fields.challengers = challengers.get_text();
    fields.lives = lives.get_text();
    fields.rounds = rounds.get_text();
    fields.customSequenceFile = custom.get_text();
    Gtk::ListBoxRow* row = arenas.get_selected_row();
    fields.arenaSelection = row ? row->get_index() : -1;
  };
  auto show = [&] {
    ShowText(challengers, fields.challengers);
    ShowText(lives, fields.lives);
    ShowText(rounds, fields.rounds);
    ShowText(custom, fields.customSequenceFile);
    Gtk::ListBoxRow* row = arenas.get_selected_row();
    const int shown = row ? row->get_index() : -1;
    if (shown != fields.arenaSelection) {
      if (Gtk::ListBoxRow* wanted = arenas.get_row_at_index(fields.arenaSelection))
        arenas.select_row(*wanted);
      else
        arenas.unselect_all();
    }
  };

  using D = CMultiplayerSetupDlg;
  CheckGroup group;
  group.Add(slow, D::kSlow, [&] { return behaviour.slowChecked; });
  group.Add(medium, D::kMedium, [&] { return behaviour.mediumChecked; });
  group.Add(fast, D::kFast, [&] { return behaviour.fastChecked; });
  group.Add(original, D::kOriginal, [&] { return behaviour.originalChecked; });
  group.Add(customBox, D::kCustom, [&] { return behaviour.customChecked; });
  group.Add(deathmatch, D::kDeathmatch, [&] { return behaviour.deathmatchChecked; });
  group.Add(vrakka, D::kVrakka, [&] { return behaviour.vrakkaChecked; });
  group.OnClick([&](int id) { behaviour.OnChoice(id); });

  behaviour.OnInitDialog(fields);
  show();
  group.Sync();
  // The key watch sees every key-down before the dialog does.
  dlg.signal_key_press_event().connect(
      [&](GdkEventKey* e) {
        if (IsKeyDown(e)) behaviour.OnKeyDown(VirtualKeyOf(e));
        return false;
      },
      false);
  auto timer = Glib::signal_timeout().connect(
      [&] {
        collect();
        behaviour.OnTimer(fields);
        show();
        return true;
      },
      D::kTimerMs);
  challengers.grab_focus();

  for (;;) {
    if (dlg.RunModal() != Gtk::RESPONSE_OK) {
      behaviour.OnCancel();
      break;
    }
    collect();
    const bool accepted = behaviour.OnOk(fields);
    show();
    if (accepted) break;
  }
  timer.disconnect();
  return behaviour;
}

std::string RunPlayerEntryDlg(int playerNumber, const std::string& defaultName,
                              bool& computerSteered) {
  CPlayerEntryDlg behaviour;
  behaviour.playerNumber = playerNumber;
  behaviour.playerName = defaultName;
  SetupDialog dlg("");
  ApplyDarkColours(dlg, EditColour::Default);
  const std::string colourClass =
      "gv-player-" + std::to_string(playerNumber < 1 || playerNumber > 4 ? 4 : playerNumber);

  Gtk::Entry prompt, name;
  prompt.set_editable(false);
  prompt.set_can_focus(false);
  prompt.set_has_frame(false);
  prompt.set_width_chars(32);
  name.set_max_length(CPlayerEntryDlg::kMaxName);
  TakeLineBreaksAsSpaces(name);
  name.set_width_chars(22);
  name.set_activates_default(true);
  name.get_style_context()->add_class("gv-font-name");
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
  enter->set_can_default(true);
  enter->grab_default();

  CheckGroup group;
  group.Add(human, 1028, [&] { return behaviour.humanChecked; });
  group.Add(computer, 1029, [&] { return behaviour.computerChecked; });
  group.OnClick([&](int id) { id == 1028 ? behaviour.OnHuman() : behaviour.OnComputer(); });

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
