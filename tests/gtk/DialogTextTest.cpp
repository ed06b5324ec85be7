// What the game's text fields make of awkward text: Help and the message of the day keep their
// width with lines that have nowhere to break, and the name fields show a name as it will be kept:
// pasted line breaks and tabs as spaces, letters beyond the records' in their plain forms; every
// field that shows a name shows all 20 of its widest letters.
#include <gtest/gtest.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/textview.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/dialogs/HelpDlg.h"
#include "game/dialogs/gtk/HelpAboutViews.h"
#include "game/dialogs/gtk/HighscoreDialogViews.h"
#include "game/dialogs/gtk/NetDialogViews.h"
#include "game/dialogs/gtk/SetupDialogViews.h"
#include "game/dialogs/gtk/SinglePlayerOptionsView.h"
#include "game/online/gtk/MessageOfTheDay.h"
#include "game/records/RecordsText.h"
#include "platform/gtk/TopWindow.h"
#include "tests/gtk/GtkTestSupport.h"
#include "tests/support/RecordsFixture.h"
#include "unit/OnlineFakes.h"

namespace gv::gtk {
namespace {

template <typename T>
T* Find(Gtk::Widget& widget) {
  if (auto* w = dynamic_cast<T*>(&widget)) return w;
  if (auto* c = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : c->get_children())
      if (T* found = Find<T>(*child)) return found;
  return nullptr;
}

Gtk::Window* ShownWindow(const std::string& title) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_mapped() && window->get_title() == title) return window;
  return nullptr;
}

// Runs `open` (a modal dialog's nested loop) while `look` is called every 20 ms with the mapped
// window titled `title` until it returns true.
void WhileShown(const std::string& title, const std::function<bool(Gtk::Window&)>& look,
                const std::function<void()>& open) {
  bool done = false;
  sigc::connection poll = Glib::signal_timeout().connect(
      [&] {
        Gtk::Window* window = ShownWindow(title);
        if (window && window->get_allocated_width() > 1 && look(*window)) done = true;
        return !done;
      },
      20);
  open();
  poll.disconnect();
  EXPECT_TRUE(done) << title << " was never looked at";
}

class HelpWidthTest : public ::testing::TestWithParam<std::string> {
 protected:
  HelpWidthTest() : old_(std::filesystem::current_path()) {
    gtktest::EnsureGtk();
    std::string pattern = (std::filesystem::temp_directory_path() / "gv_help_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::current_path(dir_);
  }
  ~HelpWidthTest() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path old_, dir_;
};

TEST_P(HelpWidthTest, ALineWithoutBreaksKeepsTheBoxWidth) {
  std::ofstream("ReadMe.txt", std::ios::binary) << "GORLIDS VRAKKA\r\n"
                                                << GetParam() << "\r\nEnd\r\n";
  test::FakeUi ui;
  test::FakeSystem system;
  int width = 0;
  WhileShown(
      CHelpDlg::kCaption,
      [&](Gtk::Window& window) {
        width = window.get_allocated_width();
        window.close();
        return true;
      },
      [&] { RunHelpDlg(ui, system); });
  EXPECT_GT(width, 500);
  EXPECT_LT(width, 700) << "the help box grew with the line";
}

INSTANTIATE_TEST_SUITE_P(Lines, HelpWidthTest,
                         ::testing::Values(std::string(100, '='), std::string(501, 'A')));

class MotdWidthTest : public test::OnlineFolder {
 protected:
  MotdWidthTest() { gtktest::EnsureGtk(); }
};

TEST_F(MotdWidthTest, AWordLongerThanALineKeepsTheWindowWidth) {
  ServeGoodService("Big news\nA " + std::string(5000, 'W') + " word\n");
  CMotdDlg dialog(online);
  int width = 0;
  WhileShown(
      CMotdDlg::kTitle,
      [&](Gtk::Window& window) {
        width = window.get_allocated_width();
        static_cast<Gtk::Dialog&>(window).response(Gtk::RESPONSE_DELETE_EVENT);
        return true;
      },
      [&] { RunMotdDlg(dialog, GtkPictures::Shared(), {}); });
  EXPECT_GT(width, 300);
  EXPECT_LT(width, 600) << "the message of the day grew with the word";
}

// The name field of `widget`: the editable one-line field that takes 20 characters.
Gtk::Entry* NameField(Gtk::Widget& widget) {
  if (auto* e = dynamic_cast<Gtk::Entry*>(&widget))
    return e->get_editable() && e->get_max_length() == 20 ? e : nullptr;
  if (auto* c = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : c->get_children())
      if (Gtk::Entry* found = NameField(*child)) return found;
  return nullptr;
}

// Pastes `text` into the name field of the dialog titled `title`, then presses OK.
std::function<bool(Gtk::Window&)> PasteThenOk(const std::string& text) {
  auto pasted = std::make_shared<bool>(false);
  return [text, pasted](Gtk::Window& window) {
    auto* dialog = dynamic_cast<Gtk::Dialog*>(&window);
    Gtk::Entry* field = NameField(window);
    if (!dialog || !field) return false;
    if (!*pasted) {
      field->set_text("");
      Gtk::Clipboard::get()->set_text(text);
      field->paste_clipboard();
      *pasted = true;
      return false;
    }
    if (field->get_text().empty()) return false;  // the paste is on its way
    dialog->response(Gtk::RESPONSE_OK);
    return true;
  };
}

struct Paste {
  const char* text;
  const char* name;
};

class NameFieldPasteTest : public ::testing::TestWithParam<Paste> {
 protected:
  NameFieldPasteTest() { gtktest::EnsureGtk(); }
};

TEST_P(NameFieldPasteTest, PlayerEntryShowsTheNameAsKept) {
  bool computer = false;
  std::string name;
  WhileShown(kCaptionlessName, PasteThenOk(GetParam().text),
             [&] { name = RunPlayerEntryDlg(1, "Green Worm", computer); });
  EXPECT_EQ(name, GetParam().name);
}

TEST_P(NameFieldPasteTest, HighscoreNameShowsTheNameAsKept) {
  test::FakeSystem system;
  test::FakeSound sound;
  test::FakeUi ui;
  std::string name;
  WhileShown(kCaptionlessName, PasteThenOk(GetParam().text),
             [&] { name = RunNameEntryDlg(system, sound, ui); });
  EXPECT_EQ(name, GetParam().name);
}

TEST_P(NameFieldPasteTest, ClientSetupShowsTheNameAsKept) {
  test::FakeUi ui;
  std::string name = "Green Worm", host = "localhost";
  int port = 0;
  WhileShown("Client Setup", PasteThenOk(GetParam().text),
             [&] { RunClientSetupDlg(ui, 8135, nullptr, "", name, host, port); });
  EXPECT_EQ(name, GetParam().name);
}

// A name of 22 typed letters of which the field keeps 20, each in its plain form.
INSTANTIATE_TEST_SUITE_P(
    Texts, NameFieldPasteTest,
    ::testing::Values(Paste{"Big\nWorm", "Big Worm"}, Paste{"Big\r\nWorm\t2", "Big Worm 2"},
                      Paste{"\tWorm\n", " Worm "},
                      Paste{"J\u00fcrgen N\u00fa\u00f1ez-\u00d6stlund", "Jurgen Nunez-Ostlund"},
                      Paste{"Gro\u00df\n\u00c6gir", "Gross AEgir"},
                      Paste{
                          "\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc"
                          "\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc\u00dc",
                          "UUUUUUUUUUUUUUUUUUUU"}));

TEST(TopMessageField, ShowsTheMessageAsKeptWithItsLineBreaks) {
  gtktest::EnsureGtk();
  test::FakeUi ui;
  std::string message;
  WhileShown(
      kCaptionlessName,
      [](Gtk::Window& window) {
        auto* field = Find<Gtk::TextView>(window);
        if (!field) return false;
        field->get_buffer()->insert_at_cursor("Sch\u00f6n\nf\u00fcr dich");
        static_cast<Gtk::Dialog&>(window).response(Gtk::RESPONSE_OK);
        return true;
      },
      [&] { message = RunTopMessageDlg(ui); });
  EXPECT_EQ(message, "Schon\nfur dich");
}

// ---- Room for a name of 20 of the widest letter ----

const std::string kWideName(20, 'W');

// The fields of `widget` that show `text`.
void FieldsShowing(Gtk::Widget& widget, const std::string& text, std::vector<Gtk::Entry*>& out) {
  if (auto* e = dynamic_cast<Gtk::Entry*>(&widget)) {
    if (e->get_text() == text) out.push_back(e);
    return;
  }
  if (auto* c = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : c->get_children()) FieldsShowing(*child, text, out);
}

// True when the whole of the field's text fits the room the field gives its text.
bool ShowsWhole(Gtk::Entry& field) {
  const Gdk::Rectangle room = field.get_text_area();
  int width = 0, height = 0;
  field.get_layout()->get_pixel_size(width, height);
  return room.get_width() > 0 && width <= room.get_width();
}

// Looks at the `expected` fields showing the wide name in the dialog titled `title` (once it has
// its size), then closes it.
std::function<bool(Gtk::Window&)> ExpectWideNamesWhole(size_t expected) {
  return [expected](Gtk::Window& window) {
    std::vector<Gtk::Entry*> fields;
    FieldsShowing(window, kWideName, fields);
    if (fields.size() < expected) return false;
    EXPECT_EQ(fields.size(), expected);
    for (Gtk::Entry* field : fields)
      EXPECT_TRUE(ShowsWhole(*field)) << "a name field cuts 20 W's short";
    static_cast<Gtk::Dialog&>(window).response(Gtk::RESPONSE_CANCEL);
    return true;
  };
}

// The name typed into the dialog's name field first.
std::function<bool(Gtk::Window&)> TypeWideNameThenLook() {
  return [look = ExpectWideNamesWhole(1)](Gtk::Window& window) {
    Gtk::Entry* field = NameField(window);
    if (!field) return false;
    if (field->get_text() != kWideName) {
      field->set_text(kWideName);
      return false;
    }
    return look(window);
  };
}

TEST(NameRoom, NameFieldsShowTwentyWs) {
  gtktest::EnsureGtk();
  test::FakeSystem system;
  test::FakeSound sound;
  test::FakeUi ui;
  bool computer = false;
  WhileShown(kCaptionlessName, TypeWideNameThenLook(),
             [&] { RunPlayerEntryDlg(1, "Green Worm", computer); });
  WhileShown(kCaptionlessName, TypeWideNameThenLook(), [&] { RunNameEntryDlg(system, sound, ui); });
  std::string name, host;
  int port = 0;
  WhileShown("Client Setup", TypeWideNameThenLook(),
             [&] { RunClientSetupDlg(ui, 8135, nullptr, "", name, host, port); });
}

TEST(NameRoom, MatchBoardShowsTwentyWs) {
  gtktest::EnsureGtk();
  WhileShown(kCaptionlessName, ExpectWideNamesWhole(4), [] {
    RunHighscoreBoardDlg({kWideName, kWideName, kWideName, kWideName}, {40, 30, 20, 10});
  });
}

class TopChallengersRoom : public test::RecordsFolder {
 protected:
  TopChallengersRoom() { gtktest::EnsureGtk(); }
};

TEST_F(TopChallengersRoom, EveryRowShowsTwentyWs) {
  // The "normal" table's block: its skill line, the first name, the message, the second and the
  // third name, the scores.
  std::vector<std::string> lines;
  std::istringstream fresh(records::FreshRecordsText());
  for (std::string line; std::getline(fresh, line);) lines.push_back(line);
  const size_t normal = std::find(lines.begin(), lines.end(), "normal") - lines.begin();
  ASSERT_LT(normal + 4, lines.size());
  for (size_t name : {normal + 1, normal + 3, normal + 4}) lines[name] = kWideName;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  text.pop_back();
  WriteRecords(text);
  test::FakeUi ui;
  int colourCycle = 0;
  WhileShown("Single Player Options", ExpectWideNamesWhole(3),
             [&] { RunSinglePlayerOptionsDlg(store, ui, colourCycle); });
}

}  // namespace
}  // namespace gv::gtk
