// The message of the day's window: its title, the message, the check box that stays checked and
// cannot be used, and "Continue to Gorlids" keeping "StartUp" where closing it otherwise does not.
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/dialog.h>
#include <gtkmm/label.h>

#include <algorithm>

#include "game/online/gtk/MessageOfTheDay.h"
#include "tests/gtk/GtkTestSupport.h"
#include "unit/OnlineFakes.h"

namespace gv::gtk {
namespace {

template <typename T>
void Collect(Gtk::Widget& widget, std::vector<T*>& out) {
  if (auto* w = dynamic_cast<T*>(&widget)) out.push_back(w);
  if (auto* c = dynamic_cast<Gtk::Container*>(&widget))
    for (Gtk::Widget* child : c->get_children()) Collect(*child, out);
}

Gtk::Dialog* OpenMotd() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* d = dynamic_cast<Gtk::Dialog*>(window);
        d && d->get_visible() && d->get_title() == "Gorlids Message of the Day")
      return d;
  return nullptr;
}

class MotdViewTest : public test::OnlineFolder {
 protected:
  MotdViewTest() { gtktest::EnsureGtk(); }

  // Shows the dialog; once it is up, looks at it and then closes it with Continue or Escape.
  void ShowAndClose(bool viaContinue) {
    ServeGoodService("Insects are here!\nEat them while they last.\n");
    CMotdDlg dialog(online);
    bool mapped = false;
    sigc::connection poll = Glib::signal_timeout().connect(
        [&] {
          Gtk::Dialog* window = OpenMotd();
          if (!window || !mapped) return true;
          std::vector<Gtk::CheckButton*> checks;
          std::vector<Gtk::Label*> labels;
          std::vector<Gtk::Button*> buttons;
          Collect(*window, checks);
          Collect(*window, labels);
          Collect(*window, buttons);
          EXPECT_EQ(checks.size(), 1u);
          if (!checks.empty()) {
            EXPECT_EQ(checks[0]->get_label(), "_Show on StartUp");
            EXPECT_TRUE(checks[0]->get_active());
            EXPECT_FALSE(checks[0]->is_sensitive());
          }
          texts.clear();
          for (Gtk::Label* label : labels) texts.push_back(label->get_text());
          auto go = std::find_if(buttons.begin(), buttons.end(), [](Gtk::Button* b) {
            return b->get_label() == "_Continue to Gorlids";
          });
          EXPECT_NE(go, buttons.end());
          if (viaContinue && go != buttons.end())
            (*go)->clicked();
          else
            window->response(Gtk::RESPONSE_DELETE_EVENT);
          return false;
        },
        20);
    RunMotdDlg(dialog, GtkPictures::Shared(), [&] { mapped = true; });
    poll.disconnect();
    EXPECT_TRUE(mapped);
  }

  std::vector<Glib::ustring> texts;
};

TEST_F(MotdViewTest, ContinueKeepsStartUpAndShowsTheMessage) {
  ShowAndClose(true);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Eat them while they last."), texts.end());
  EXPECT_NE(std::find(settings.writes.begin(), settings.writes.end(), "Tip/StartUp=0"),
            settings.writes.end());
}

TEST_F(MotdViewTest, ClosedOtherwiseWritesNoStartUp) {
  ShowAndClose(false);
  for (const std::string& write : settings.writes)
    EXPECT_EQ(write.find("Tip/StartUp"), std::string::npos);
}

}  // namespace
}  // namespace gv::gtk
