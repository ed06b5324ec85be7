// The Preferences dialog as the player sees it.
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>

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
void WithPreferences(CPreferencesDlg& behaviour, const std::function<void(Gtk::Dialog&)>& look) {
  Glib::signal_timeout().connect_once(
      [&] {
        auto* dialog = dynamic_cast<Gtk::Dialog*>(gtk::CurrentTopWindow());
        ASSERT_TRUE(dialog);
        look(*dialog);
        dialog->response(Gtk::RESPONSE_CLOSE);
      },
      300);
  gtk::RunPreferencesDlg(behaviour, {}, nullptr);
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

}  // namespace
}  // namespace gv
