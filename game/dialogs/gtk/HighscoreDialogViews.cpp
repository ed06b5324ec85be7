// The end-of-game dialogs on GTK: controls, colours and event forwarding; the rules live in the
// behaviour classes.
#include "game/dialogs/gtk/HighscoreDialogViews.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <algorithm>

#include "game/dialogs/HighscoreBoardDlg.h"
#include "game/dialogs/NameEntryDlg.h"
#include "game/dialogs/PlayerEntryDlg.h"
#include "game/dialogs/TopMessageDlg.h"
#include "game/dialogs/gtk/DarkColours.h"
#include "game/dialogs/gtk/DialogKit.h"
#include "game/resources/Pictures.h"
#include "game/sim/GameState.h"
#include "platform/KeyCodes.h"
#include "platform/gtk/GtkPictures.h"

namespace gv::gtk {

std::string RunNameEntryDlg(System& system, Sound& sound, Ui& ui) {
  CNameEntryDlg behaviour(system, sound, ui);
  ModalDialog dlg;
  ApplyDarkColours(dlg, EditColour::Green);
  dlg.get_style_context()->add_class("gv-serif");
  auto* area = dlg.get_content_area();
  area->set_spacing(6);
  area->set_border_width(12);
  area->pack_start(*StaticText("You are a worthy challenger"), Gtk::PACK_SHRINK);
  area->pack_start(*StaticText("Please enter your name:"), Gtk::PACK_SHRINK);
  Gtk::Entry field;
  field.set_max_length(CNameEntryDlg::kMaxName);
  TypeAsKept(field);
  field.set_activates_default(true);
  field.get_style_context()->add_class("gv-big-font");
  RoomForLetters(field, static_cast<int>(CNameEntryDlg::kMaxName));
  area->pack_start(field, Gtk::PACK_SHRINK);
  Gtk::Button* ok = dlg.add_button("OK", Gtk::RESPONSE_OK);
  ok->set_margin_end(12);  // clear of the dialog's edge
  ok->set_margin_bottom(10);
  ok->set_can_default(true);
  ok->grab_default();

  behaviour.OnInitDialog();
  field.set_text(behaviour.playerName);
  field.grab_focus();
  // A refused name keeps the dialog open: run it again until OK is accepted or it is left.
  for (;;) {
    if (dlg.RunModal() != Gtk::RESPONSE_OK) break;
    if (behaviour.OnOk(field.get_text())) break;
    field.grab_focus();
  }
  behaviour.OnDestroy();
  return behaviour.playerName;
}

std::string RunTopMessageDlg(Ui& ui) {
  CTopMessageDlg behaviour(ui);
  ModalDialog dlg;
  ApplyDarkColours(dlg, EditColour::Red);
  dlg.get_style_context()->add_class("gv-serif");
  auto* area = dlg.get_content_area();
  area->set_spacing(6);
  area->set_border_width(12);
  area->pack_start(*StaticText("YOU'RE #1!  Please enter your message:"), Gtk::PACK_SHRINK);
  Gtk::ScrolledWindow scroller;
  scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller.set_shadow_type(Gtk::SHADOW_IN);
  scroller.set_size_request(320, 90);
  Gtk::TextView field;
  field.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  TypeAsKept(field);
  scroller.add(field);
  area->pack_start(scroller, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* ok = dlg.add_button("OK", Gtk::RESPONSE_OK);
  ok->set_margin_end(12);  // clear of the dialog's edge
  ok->set_margin_bottom(10);
  ok->set_can_default(true);
  ok->grab_default();

  auto buffer = field.get_buffer();
  // The field stops taking characters at the limit.
  buffer->signal_changed().connect([buffer] {
    if (buffer->get_char_count() > static_cast<int>(CTopMessageDlg::kMaxMessage))
      buffer->erase(buffer->get_iter_at_offset(CTopMessageDlg::kMaxMessage), buffer->end());
  });
  field.signal_key_press_event().connect(
      [&](GdkEventKey* e) {
        if (!IsEnter(e)) return false;
        switch (CTopMessageDlg::OnFieldKey(vk::kReturn, (e->state & GDK_CONTROL_MASK) != 0)) {
          case CTopMessageDlg::KeyAction::PressOk:
            dlg.response(Gtk::RESPONSE_OK);
            return true;
          case CTopMessageDlg::KeyAction::InsertLineBreak:
            buffer->insert_at_cursor("\n");
            return true;
          case CTopMessageDlg::KeyAction::Default:
            break;
        }
        return false;
      },
      false);

  behaviour.OnInitDialog();
  field.grab_focus();
  for (;;) {
    if (dlg.RunModal() != Gtk::RESPONSE_OK) break;
    if (behaviour.OnOk(buffer->get_text())) {
      if (behaviour.topMessage != buffer->get_text()) buffer->set_text(behaviour.topMessage);
      break;
    }
  }
  behaviour.OnDestroy();
  return behaviour.topMessage;
}

namespace {

// The board covers the normal arena as its window shows it, and is walled as the arena is: the
// 16 x 480 strips at its left and right edges (cut where the board ends), the 640 x 16 strips over
// them at its top and on row 28 at its bottom, so that the corners are wall as well.
constexpr int kWall = kCell;
constexpr int kBoardWidth = 640, kBoardHeight = 464;
// The rows of the four places: name and score fields, one row every 56 pixels. A name field holds
// 20 of the widest letter.
constexpr int kRowsTop = 130, kRowStep = 56, kNameX = 64, kScoreX = 460;

void PutPicture(Gtk::Fixed& board, int id, int x, int y) {
  if (auto surface = GtkPictures::Shared().Get(id)) {
    const int width = std::min(surface->get_width(), kBoardWidth - x);
    const int height = std::min(surface->get_height(), kBoardHeight - y);
    auto* image = Gtk::manage(new Gtk::Image(Gdk::Pixbuf::create(surface, 0, 0, width, height)));
    board.put(*image, x, y);
  }
}

// The board's client area centred on `over`'s, as it lies on the screen now.
void StandOver(Gtk::Window& board, Gtk::Widget* over) {
  if (!over || !over->get_mapped()) return;
  Gtk::Widget* top = over->get_toplevel();
  auto topWindow = top ? top->get_window() : Glib::RefPtr<Gdk::Window>();
  int x = 0, y = 0, originX = 0, originY = 0;
  if (!topWindow || !over->translate_coordinates(*top, 0, 0, x, y)) return;
  topWindow->get_origin(originX, originY);
  board.set_position(Gtk::WIN_POS_NONE);
  board.move(originX + x + (over->get_allocated_width() - kBoardWidth) / 2,
             originY + y + (over->get_allocated_height() - kBoardHeight) / 2);
}

void FrameWithWalls(Gtk::Fixed& board) {
  PutPicture(board, pic::kWallVertical, 0, 0);
  PutPicture(board, pic::kWallVertical, kBoardWidth - kWall, 0);
  PutPicture(board, pic::kWallHorizontal, 0, 0);
  PutPicture(board, pic::kWallHorizontal, 0, kBoardHeight - kWall);
}

// Names and scores in read-only fields, place 1 at the top.
void PutPlaces(Gtk::Fixed& board, std::array<Gtk::Entry, 8>& fields,
               const CHighscoreBoardDlg& behaviour) {
  for (int place = 0; place < 4; ++place) {
    Gtk::Entry& name = fields[place];
    Gtk::Entry& score = fields[4 + place];
    for (Gtk::Entry* f : {&name, &score}) {
      f->set_has_frame(false);
      f->set_can_focus(false);  // nothing to type on the board: Enter and Escape go to the board
      f->get_style_context()->add_class("gv-big-font");
      f->get_style_context()->add_class("gv-borderless");
    }
    name.set_text(behaviour.shownNames[place]);
    RoomForLetters(name, static_cast<int>(CPlayerEntryDlg::kMaxName));
    score.set_text(behaviour.shownScores[place]);
    score.set_width_chars(6);
    score.set_alignment(Gtk::ALIGN_END);
    board.put(name, kNameX, kRowsTop + kRowStep * place);
    board.put(score, kScoreX, kRowsTop + kRowStep * place);
  }
}

}  // namespace

void RunHighscoreBoardDlg(const std::array<std::string, 4>& names, const std::array<int, 4>& scores,
                          Gtk::Widget* over) {
  CHighscoreBoardDlg behaviour;
  for (int i = 0; i < 4; ++i) {
    behaviour.entryNames[i + 1] = names[i];
    behaviour.entryScores[i + 1] = scores[i];
  }
  behaviour.OnInitDialog();

  ModalDialog dlg;
  ApplyDarkColours(dlg, EditColour::Green);
  dlg.get_content_area()->set_border_width(0);
  Gtk::Fixed board;
  board.set_size_request(kBoardWidth, kBoardHeight);
  FrameWithWalls(board);
  std::array<Gtk::Entry, 8> fields;
  PutPlaces(board, fields, behaviour);
  dlg.get_content_area()->pack_start(board, Gtk::PACK_EXPAND_WIDGET);
  StandOver(dlg, over);

  // Enter closes the board, as its hidden default button would; Escape closes it anyway.
  CloseOnEnter(dlg);
  // Gone on the behaviour's closing tick, six seconds after it opened.
  auto timer = Glib::signal_timeout().connect(
      [&] {
        if (behaviour.OnTimer(CHighscoreBoardDlg::kTimerId)) dlg.response(Gtk::RESPONSE_OK);
        return true;
      },
      CHighscoreBoardDlg::kTimerMs);
  dlg.RunModal();
  timer.disconnect();
}

std::string GtkRecordsDialogs::RunNameEntry() {
  return RunNameEntryDlg(platform_.system, platform_.sound, platform_.ui);
}

std::string GtkRecordsDialogs::RunTopMessage() { return RunTopMessageDlg(platform_.ui); }

}  // namespace gv::gtk
