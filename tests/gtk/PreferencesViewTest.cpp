// The Preferences dialog as the player sees it.
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GtkTestSupport.h"
#include "game/dialogs/PreferencesDlg.h"
#include "game/dialogs/gtk/PreferencesView.h"
#include "platform/gtk/TopWindow.h"
#include "unit/OnlineFakes.h"

namespace gv {
namespace {

// Every widget of kind T inside `top`, in the order the containers hold them.
template <class T>
void FindAll(Gtk::Widget& top, std::vector<T*>& found) {
  if (auto* t = dynamic_cast<T*>(&top)) found.push_back(t);
  if (auto* box = dynamic_cast<Gtk::Container*>(&top))
    for (Gtk::Widget* child : box->get_children()) FindAll(*child, found);
}

// Runs the dialog; `look` runs inside it once it is on screen, then the dialog closes.
void WithPreferences(CPreferencesDlg& behaviour, const std::function<void(Gtk::Dialog&)>& look,
                     const gtk::SettingsNotice& notice = {}) {
  Glib::signal_timeout().connect_once(
      [&] {
        auto* dialog = dynamic_cast<Gtk::Dialog*>(gtk::CurrentTopWindow());
        ASSERT_TRUE(dialog);
        look(*dialog);
        dialog->response(Gtk::RESPONSE_CLOSE);
      },
      300);
  gtk::RunPreferencesDlg(behaviour, {}, nullptr, notice);
}

// The texts of every label in `top`.
std::vector<std::string> Texts(Gtk::Widget& top) {
  std::vector<Gtk::Label*> labels;
  FindAll(top, labels);
  std::vector<std::string> texts;
  for (Gtk::Label* l : labels) texts.push_back(l->get_text());
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(PreferencesView, TheKeyTableKeepsItsSizeWhileAKeyIsAwaited) {
  gtktest::EnsureGtk();
  test::MemorySettings settings;
  CPreferencesDlg behaviour(settings, Preferences{}, nullptr);
  WithPreferences(behaviour, [](Gtk::Dialog& dialog) {
    std::vector<Gtk::Grid*> grids;
    FindAll(dialog, grids);
    ASSERT_FALSE(grids.empty());
    Gtk::Grid& table = *grids[0];
    std::vector<Gtk::Button*> keys;
    FindAll(table, keys);
    ASSERT_EQ(keys.size(), 16u);
    const int width = table.get_allocated_width(), height = table.get_allocated_height();
    const int dialogWidth = dialog.get_allocated_width();
    keys[0]->clicked();
    gtktest::RunFor(300);
    std::vector<Gtk::Label*> texts;
    FindAll(*keys[0], texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->get_text(), "press a key");
    EXPECT_EQ(table.get_allocated_width(), width);
    EXPECT_EQ(table.get_allocated_height(), height);
    EXPECT_EQ(dialog.get_allocated_width(), dialogWidth);
  });
}

// A settings file that cannot be read is said at the top, with the way out: kept beside, a fresh
// one started, once.
TEST(PreferencesView, SaysTheSettingsFileCannotBeReadAndStartsAFreshOneWhenAsked) {
  gtktest::EnsureGtk();
  test::MemorySettings settings;
  CPreferencesDlg behaviour(settings, Preferences{}, nullptr);
  int fresh = 0;
  const gtk::SettingsNotice notice{"The settings file /x/gorlids.ini cannot be read.", [&] {
                                     ++fresh;
                                     return std::string("Kept as /x/gorlids.ini.unreadable.");
                                   }};
  WithPreferences(
      behaviour,
      [&](Gtk::Dialog& dialog) {
        EXPECT_TRUE(Has(Texts(dialog), notice.trouble));
        std::vector<Gtk::Button*> buttons;
        FindAll(dialog, buttons);
        Gtk::Button* startFresh = nullptr;
        for (Gtk::Button* b : buttons)
          if (b->get_label() == "Keep it beside, start afresh") startFresh = b;
        ASSERT_TRUE(startFresh && startFresh->get_visible());
        startFresh->clicked();
        EXPECT_EQ(fresh, 1);
        EXPECT_TRUE(Has(Texts(dialog), "Kept as /x/gorlids.ini.unreadable."));
        EXPECT_FALSE(startFresh->get_visible());
      },
      notice);
  // Nothing wrong: nothing said.
  WithPreferences(behaviour, [&](Gtk::Dialog& dialog) {
    std::vector<Gtk::Button*> buttons;
    FindAll(dialog, buttons);
    for (Gtk::Button* b : buttons) EXPECT_NE(b->get_label(), "Keep it beside, start afresh");
  });
}

}  // namespace
}  // namespace gv
