// The main game window as GTK shows it: the menu read back from the real menu bar, and the window's
// size for both arenas.
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubar.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>

#include <string>
#include <vector>

#include "GtkTestSupport.h"
#include "game/shell/GameWindow.h"
#include "platform/gtk/GtkPictures.h"
#include "platform/gtk/PosixSystem.h"
#include "platform/gtk/SdlSound.h"

namespace gv {
namespace {

// One item as the menu resource writes it: "&" before the mnemonic, the shortcut after a tab.
std::string ItemText(Gtk::MenuItem& item) {
  if (dynamic_cast<Gtk::SeparatorMenuItem*>(&item)) return "-";
  std::vector<Gtk::Label*> labels;
  if (auto* label = dynamic_cast<Gtk::Label*>(item.get_child())) labels.push_back(label);
  if (auto* row = dynamic_cast<Gtk::Box*>(item.get_child()))
    for (Gtk::Widget* w : row->get_children())
      if (auto* label = dynamic_cast<Gtk::Label*>(w)) labels.push_back(label);
  std::string text;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) text += '\t';
    const std::string raw = labels[i]->get_label();
    if (!labels[i]->get_use_underline()) {
      text += raw;
      continue;
    }
    // GTK's "_" marks the mnemonic and "__" is a plain underscore.
    for (size_t k = 0; k < raw.size(); ++k) {
      if (raw[k] != '_')
        text += raw[k];
      else if (k + 1 < raw.size() && raw[k + 1] == '_')
        text += raw[++k];
      else
        text += '&';
    }
  }
  return text;
}

class GameWindow : public testing::Test {
 protected:
  gtktest::GtkReady gtk;
  gtk::SdlSound sound;
  gtk::PosixSystem system;
  CRandom random;
  CGameDlg window{gtk::GtkPictures::Shared(), sound, system, random};

  Gtk::MenuBar* MenuBar() {
    auto* box = dynamic_cast<Gtk::Box*>(window.get_child());
    if (!box) return nullptr;
    for (Gtk::Widget* w : box->get_children())
      if (auto* bar = dynamic_cast<Gtk::MenuBar*>(w)) return bar;
    return nullptr;
  }
  Gtk::Widget* Arena() {
    auto* box = dynamic_cast<Gtk::Box*>(window.get_child());
    for (Gtk::Widget* w : box->get_children())
      if (!dynamic_cast<Gtk::MenuBar*>(w)) return w;
    return nullptr;
  }
};

TEST_F(GameWindow, Menu131HasItsItemsMnemonicsAndShortcutTexts) {
  Gtk::MenuBar* bar = MenuBar();
  ASSERT_TRUE(bar);
  std::vector<std::string> menu;
  for (Gtk::Widget* w : bar->get_children()) {
    auto* top = dynamic_cast<Gtk::MenuItem*>(w);
    ASSERT_TRUE(top);
    menu.push_back(ItemText(*top));
    ASSERT_TRUE(top->get_submenu());
    for (Gtk::Widget* child : top->get_submenu()->get_children())
      menu.push_back("  " + ItemText(*dynamic_cast<Gtk::MenuItem*>(child)));
  }
  EXPECT_EQ(menu, (std::vector<std::string>{
                      "&Game",
                      "  &New Game\tF2",
                      "  &Main Menu\tF3",
                      "  &Replays...",
                      "  &Practice a level...",
                      "  E&xit",
                      "&Options",
                      "  &Pause\tSPC",
                      "  &Boss Key\tF4",
                      "  &Level Editor\tF5",
                      "  &Sound\tF6",
                      "  P&references...",
                      "&Help",
                      "  &Help\tF1",
                      "  &Message of the day",
                      "  Play with \"Slimey\"",
                      "  -",
                      "  &About",
                  }));
}

TEST_F(GameWindow, WindowFitsTheArenaOfEitherSize) {
  struct Case {
    const char* arena;
    int width, height;
  };
  window.show();
  for (const Case& c :
       {Case{kArenaNormal, 640, 464}, Case{kArenaLarge, 800, 560}, Case{kArenaNormal, 640, 464}}) {
    SCOPED_TRACE(c.arena);
    window.game().settings.arenaSize = c.arena;
    window.SizeForArena();
    Gtk::Widget* arena = Arena();
    ASSERT_TRUE(arena);
    int menuMinimum = 0, menuHeight = 0;
    MenuBar()->get_preferred_height(menuMinimum, menuHeight);
    auto sized = [&] {
      int w = 0, h = 0;
      window.get_size(w, h);
      return arena->get_allocated_width() == c.width && arena->get_allocated_height() == c.height &&
             w == c.width && h == c.height + menuHeight;
    };
    EXPECT_TRUE(gtktest::RunUntil(sized, 3000));
    int w = 0, h = 0;
    window.get_size(w, h);
    EXPECT_EQ(arena->get_allocated_width(), c.width);
    EXPECT_EQ(arena->get_allocated_height(), c.height);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height + menuHeight);
  }
  window.hide();
}

// The worms' own keys go by the key's place: the same physical key steers whatever letter the
// layout prints on it, and the arrow it replaced steers nobody.
TEST_F(GameWindow, OwnKeysSteerByPlaceWhateverTheLayout) {
  window.show();
  ASSERT_TRUE(gtktest::RunUntil([&] { return static_cast<bool>(window.get_window()); }, 2000));
  Preferences prefs = window.Prefs();
  prefs.keys[1][kKeyLeft] = 24;  // the key right of Tab
  window.ApplyPreferences(prefs);
  auto press = [&](unsigned keycode, guint keyval) {
    GdkEventKey event{};
    event.type = GDK_KEY_PRESS;
    event.window = window.get_window()->gobj();
    event.send_event = TRUE;
    event.keyval = keyval;
    event.hardware_keycode = static_cast<guint16>(keycode);
    gtk_widget_event(GTK_WIDGET(window.gobj()), reinterpret_cast<GdkEvent*>(&event));
  };
  Worm& green = window.game().worms[1];
  window.game().settings.mode = kModeSingle;
  for (guint keyval : {GDK_KEY_q, GDK_KEY_a, GDK_KEY_apostrophe}) {  // QWERTY, AZERTY, Dvorak
    green.heading = kDirUp;
    press(24, keyval);
    EXPECT_EQ(green.heading, kDirLeft) << keyval;
  }
  green.heading = kDirUp;
  press(113, GDK_KEY_Left);
  EXPECT_EQ(green.heading, kDirUp) << "the arrow is no steering key now";
  press(114, GDK_KEY_Right);
  EXPECT_EQ(green.heading, kDirRight);
  window.ApplyPreferences(Preferences{});
  window.hide();
}

}  // namespace
}  // namespace gv
