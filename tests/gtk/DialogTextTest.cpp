// What the game's text fields make of awkward text: Help and the message of the day keep their
// width with lines that have nowhere to break, and the one-line name fields take pasted line breaks
// and tabs as spaces.
#include <gtest/gtest.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/dialog.h>
#include <gtkmm/entry.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/dialogs/HelpDlg.h"
#include "game/dialogs/gtk/HelpAboutViews.h"
#include "game/dialogs/gtk/HighscoreDialogViews.h"
#include "game/dialogs/gtk/SetupDialogViews.h"
#include "game/online/gtk/MessageOfTheDay.h"
#include "tests/gtk/GtkTestSupport.h"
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

// Pastes `text` into the first editable field of the dialog titled `title`, then presses OK.
std::function<bool(Gtk::Window&)> PasteThenOk(const std::string& text) {
  auto pasted = std::make_shared<bool>(false);
  return [text, pasted](Gtk::Window& window) {
    auto* dialog = dynamic_cast<Gtk::Dialog*>(&window);
    auto* field = Find<Gtk::Entry>(window);
    // The player entry's first field is its read-only prompt.
    if (field && !field->get_editable())
      if (auto* box = dynamic_cast<Gtk::Container*>(field->get_parent()))
        for (Gtk::Widget* child : box->get_children())
          if (auto* e = dynamic_cast<Gtk::Entry*>(child); e && e->get_editable()) field = e;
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

TEST_P(NameFieldPasteTest, PlayerEntryTakesBreaksAsSpaces) {
  bool computer = false;
  std::string name;
  WhileShown("", PasteThenOk(GetParam().text),
             [&] { name = RunPlayerEntryDlg(1, "Green Worm", computer); });
  EXPECT_EQ(name, GetParam().name);
}

TEST_P(NameFieldPasteTest, HighscoreNameTakesBreaksAsSpaces) {
  test::FakeSystem system;
  test::FakeSound sound;
  test::FakeUi ui;
  std::string name;
  WhileShown("", PasteThenOk(GetParam().text), [&] { name = RunNameEntryDlg(system, sound, ui); });
  EXPECT_EQ(name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Texts, NameFieldPasteTest,
                         ::testing::Values(Paste{"Big\nWorm", "Big Worm"},
                                           Paste{"Big\r\nWorm\t2", "Big Worm 2"},
                                           Paste{"\tWorm\n", " Worm "}));

}  // namespace
}  // namespace gv::gtk
