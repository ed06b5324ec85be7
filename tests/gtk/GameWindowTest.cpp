// The main game window as GTK shows it: the menu read back from the real menu bar, and the window's
// size for both arenas.
#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/dialog.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubar.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/separatormenuitem.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GtkTestSupport.h"
#include "game/resources/Pictures.h"
#include "game/shell/GameWindow.h"
#include "platform/TextFile.h"
#include "platform/gtk/GtkPictures.h"
#include "platform/gtk/PosixSystem.h"
#include "platform/gtk/SdlSound.h"
#include "platform/gtk/TopWindow.h"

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
  prefs.keys[1][DirIndex(Dir::Left)] = 24;  // the key right of Tab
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

// The top window's dialog closed with `response`, from inside its own loop.
void AnswerTopDialog(int response) {
  if (auto* dialog = dynamic_cast<Gtk::Dialog*>(gtk::CurrentTopWindow()))
    dialog->response(response);
}

// A key press with X keycode `keycode` sent to `window`, as the X server would.
void PressKey(Gtk::Window& window, guint16 keycode, guint keyval) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = static_cast<GdkWindow*>(g_object_ref(window.get_window()->gobj()));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.hardware_keycode = keycode;
  event->key.keyval = keyval;
  gdk_event_set_device(
      event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// F11 switches fullscreen over the pause picture (which it does not close) and over a message
// box, and changes nothing else there.
TEST_F(GameWindow, F11SwitchesFullscreenAtThePauseAndInADialog) {
  std::vector<bool> seen;  // fullscreen after each F11, the screen still open
  auto f11 = [&] {
    Gtk::Window* top = gtk::CurrentTopWindow();
    if (!top || top == &window) {
      seen.push_back(false);  // nothing open over the game any more
      return;
    }
    PressKey(*top, 95, GDK_KEY_F11);
    seen.push_back(window.Fullscreen() && gtk::CurrentTopWindow() == top);
  };
  Glib::signal_timeout().connect_once(
      [&] {
        f11();
        gtktest::RunFor(300);
        f11();
        seen.back() = !seen.back() && gtk::CurrentTopWindow() != &window;
        if (gtk::CurrentTopWindow() != &window)  // any other key ends the pause
          PressKey(*gtk::CurrentTopWindow(), 38, GDK_KEY_a);
      },
      500);
  window.ShowPauseScreen();
  EXPECT_EQ(seen, (std::vector<bool>{true, true})) << "F11 at the pause";
  EXPECT_FALSE(window.Fullscreen());

  seen.clear();
  Glib::signal_timeout().connect_once(
      [&] {
        f11();
        f11();  // and back: the settings file says so as it did
        AnswerTopDialog(Gtk::RESPONSE_OK);
      },
      500);
  EXPECT_EQ(
      window.game().platform.ui.MessageBox("Some news", "News", MsgIcon::None, MsgButtons::Ok),
      MsgResult::Ok);
  EXPECT_EQ(seen, (std::vector<bool>{true, false})) << "F11 in a message box";
  EXPECT_FALSE(window.Fullscreen());
}

// The text of the message box on top, answered with `response` after `ms`; "no box" when none.
void AnswerBoxLater(std::vector<std::string>& told, int response, int ms) {
  Glib::signal_timeout().connect_once(
      [&told, response] {
        auto* box = dynamic_cast<Gtk::MessageDialog*>(gtk::CurrentTopWindow());
        told.push_back(box ? std::string(box->property_text().get_value()) : "no box");
        if (box) box->response(response);
      },
      ms);
}

// F6 pressed in `window`: the sound switched, and the settings asked to keep it.
void PressF6(CGameDlg& window) {
  GdkEventKey event{};
  event.type = GDK_KEY_PRESS;
  event.window = window.get_window()->gobj();
  event.send_event = TRUE;
  event.keyval = GDK_KEY_F6;
  event.hardware_keycode = 72;
  gtk_widget_event(GTK_WIDGET(window.gobj()), reinterpret_cast<GdkEvent*>(&event));
}

// A settings file that cannot be read is told once a run, naming it, and never written over; when
// the player agrees it is kept beside whole and a fresh one keeps the changes.
TEST_F(GameWindow, AnUnreadableSettingsFileIsToldOnceAndNeverWrittenOverUnasked) {
  const std::string path = gtk::KeyFileSettings::DefaultPath();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const std::string broken = "[Sound]\nVolume=40\nnot a setting\n";
  ASSERT_TRUE(WriteBinaryFile(path, broken));
  window.show();
  ASSERT_TRUE(gtktest::RunUntil([&] { return static_cast<bool>(window.get_window()); }, 2000));

  std::vector<std::string> told;
  AnswerBoxLater(told, Gtk::RESPONSE_NO, 300);
  window.TellUnreadableSettings();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("not kept"), std::string::npos) << told[0];
  PressF6(window);
  EXPECT_EQ(ReadBinaryFile(path), broken) << "written over unasked";
  AnswerBoxLater(told, Gtk::RESPONSE_OK, 300);
  window.TellUnreadableSettings();
  gtktest::RunFor(400);
  EXPECT_EQ(told.back(), "no box") << "told twice";

  // The next run, and the player agrees.
  {
    CGameDlg next(gtk::GtkPictures::Shared(), sound, system, random);
    told.clear();
    AnswerBoxLater(told, Gtk::RESPONSE_YES, 300);
    AnswerBoxLater(told, Gtk::RESPONSE_OK, 700);
    next.TellUnreadableSettings();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].find(path + ".unreadable"), std::string::npos) << told[1];
    EXPECT_EQ(ReadBinaryFile(path + ".unreadable"), broken);
    next.show();
    ASSERT_TRUE(gtktest::RunUntil([&] { return static_cast<bool>(next.get_window()); }, 2000));
    PressF6(next);
    EXPECT_EQ(ReadBinaryFile(path), std::string("[Sound]\nOn=0\n"));
    PressF6(next);
  }
  std::filesystem::remove(path);
  std::filesystem::remove(path + ".unreadable");
  window.hide();
}

// The player makes the window larger: the arena is drawn at the largest whole scale that fits,
// centred on black, every pixel a square block; the size is kept for the next game and the next
// run, F11 comes back to it, and back at the arena's own size nothing is kept.
TEST_F(GameWindow, AWindowMadeLargerDrawsTheArenaScaledAndKeepsItsSize) {
  window.show();
  window.game().settings.arenaSize = kArenaNormal;
  window.SizeForArena();
  int menuMinimum = 0, menuHeight = 0;
  MenuBar()->get_preferred_height(menuMinimum, menuHeight);
  auto sizedAt = [&](CGameDlg& w, int width, int height) {
    return gtktest::RunUntil(
        [&] {
          int x = 0, y = 0;
          w.get_size(x, y);
          return x == width && y == height;
        },
        3000);
  };
  ASSERT_TRUE(sizedAt(window, 640, 464 + menuHeight));

  window.resize(1300, 1000);  // as the player drags its corner
  ASSERT_TRUE(sizedAt(window, 1300, 1000)) << "the window cannot be made larger";
  Gtk::Widget* arena = Arena();
  ASSERT_TRUE(gtktest::RunUntil([&] { return arena->get_allocated_width() == 1300; }, 3000));
  const int areaHeight = arena->get_allocated_height();
  const int x0 = (1300 - 1280) / 2, y0 = (areaHeight - 928) / 2;
  int sx = 0, sy = 0;
  window.Arena().ToSurface(x0 + 2 * 100 + 1, y0 + 2 * 50 + 1, sx, sy);
  EXPECT_EQ(std::make_pair(sx, sy), std::make_pair(100, 50));
  // On screen: the food picture at cell (10, 10) as 2 x 2 blocks, black around the arena.
  window.Arena().DrawPicture(pic::kFood, 160, 160);
  gtktest::RunFor(300);
  auto surface = window.Arena().Snapshot();
  auto shown = Gdk::Pixbuf::create(arena->get_window(), 0, 0, 1300, areaHeight);
  ASSERT_TRUE(shown);
  auto onScreen = [&](int x, int y) {
    const guint8* p =
        shown->get_pixels() + y * shown->get_rowstride() + x * shown->get_n_channels();
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  };
  auto inSurface = [&](int x, int y) {
    return reinterpret_cast<const uint32_t*>(surface->get_data() + y * surface->get_stride())[x] &
           0xffffff;
  };
  int same = 0;
  for (int y = 160; y < 176; ++y)
    for (int x = 160; x < 176; ++x)
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          same += onScreen(x0 + 2 * x + dx, y0 + 2 * y + dy) == inSurface(x, y);
  EXPECT_EQ(same, 16 * 16 * 4) << "not drawn twice as large, pixel for pixel";
  EXPECT_EQ(onScreen(x0 / 2, areaHeight / 2), 0u) << "no black beside the arena";

  // Kept: in the next game, through fullscreen and back, and in the next run (at a size a new
  // window may have on this screen, frame and all).
  window.resize(900, 700);
  ASSERT_TRUE(sizedAt(window, 900, 700));
  gtktest::RunFor(1800);
  window.SizeForArena();
  EXPECT_TRUE(sizedAt(window, 900, 700)) << "the next game forgot the size";
  PressKey(window, 95, GDK_KEY_F11);
  EXPECT_TRUE(window.Fullscreen());
  gtktest::RunFor(500);
  PressKey(window, 95, GDK_KEY_F11);
  EXPECT_FALSE(window.Fullscreen());
  EXPECT_TRUE(sizedAt(window, 900, 700)) << "F11 did not come back to the size";
  window.hide();
  {
    CGameDlg next(gtk::GtkPictures::Shared(), sound, system, random);
    next.game().settings.arenaSize = kArenaNormal;
    next.SizeForArena();
    EXPECT_TRUE(sizedAt(next, 900, 700)) << "the next run forgot the size";
    next.resize(640, 464 + menuHeight);
    EXPECT_TRUE(sizedAt(next, 640, 464 + menuHeight));
    gtktest::RunFor(1800);
  }
  gtk::KeyFileSettings settings(gtk::KeyFileSettings::DefaultPath());
  int width = -1, height = -1;
  bool maximized = true;
  LoadWindowSize(settings, width, height, maximized);
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(0, 0)) << "the arena's own size was kept";
  std::filesystem::remove(gtk::KeyFileSettings::DefaultPath());
}

// While the main menu stands in its place the window stays out of sight, whatever the preferences
// change (the scale, fullscreen and back): it comes back with the next game.
TEST_F(GameWindow, NewDisplayPreferencesAtTheMainMenuLeaveTheWindowHidden) {
  window.hide();
  Preferences prefs = window.Prefs();
  for (int scale : {2, kScaleFit, 1}) {
    prefs.scale = scale;
    window.ApplyPreferences(prefs);
  }
  prefs.fullscreen = true;
  window.ApplyPreferences(prefs);
  prefs.fullscreen = false;
  window.ApplyPreferences(prefs);
  gtktest::RunFor(200);
  EXPECT_FALSE(window.get_visible());
  window.ApplyPreferences(Preferences{});
}

// The markings reach the worms that shine and the corpses: a shielded orange worm on the arena
// shows the yellow pieces in orange's marked form while they are on, the plain ones after.
TEST_F(GameWindow, WormMarkingsReachTheShieldedWorm) {
  window.show();
  Game& game = window.game();
  game.settings.arenaSize = kArenaNormal;
  window.SizeForArena();
  gtktest::RunFor(200);
  Worm& worm = game.worms[2];
  worm.length = 3;
  for (int i = 1; i <= 3; ++i) {
    worm.body[i] = {16 * (10 - i), 160};
    worm.segmentDir[i] = kDirRight;
  }
  // The middle segment (slot 5, horizontal) at (128, 160) as the screen shows it.
  auto middle = [&] {
    game.view().DrawShieldedWorm(2);
    auto shot = window.Arena().Snapshot();
    shot->flush();
    std::vector<uint32_t> cell;
    for (int y = 160; y < 176; ++y)
      for (int x = 128; x < 144; ++x)
        cell.push_back(
            reinterpret_cast<const uint32_t*>(shot->get_data() + y * shot->get_stride())[x] &
            0xffffff);
    return cell;
  };
  auto picture = [](int id) {
    auto p = gtk::GtkPictures::Shared().Get(id);
    p->flush();
    std::vector<uint32_t> cell;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        cell.push_back(reinterpret_cast<const uint32_t*>(p->get_data() + y * p->get_stride())[x] &
                       0xffffff);
    return cell;
  };
  const int plain = pic::kYellowSet[5];
  ASSERT_NE(picture(plain), picture(pic::MarkedSharedPicture(plain, 1)));
  Preferences prefs = window.Prefs();
  prefs.wormMarkings = true;
  window.ApplyPreferences(prefs);
  EXPECT_EQ(middle(), picture(pic::MarkedSharedPicture(plain, 1)));
  prefs.wormMarkings = false;
  window.ApplyPreferences(prefs);
  EXPECT_EQ(middle(), picture(plain));
  window.ApplyPreferences(Preferences{});
}

// Behind Preferences the game stands, its clock too, and goes on when it closes.
TEST_F(GameWindow, TheGameStandsWhilePreferencesIsOpen) {
  Game& game = window.game();
  game.settings.skill.clear();  // no step timer: only the one-second clock runs
  game.StartGameTimers();
  MatchState& match = game.match;
  const int start = match.seconds;
  ASSERT_TRUE(gtktest::RunUntil([&] { return match.seconds != start; }, 3000)) << "no clock";
  int open = -1, after = -1;
  Glib::signal_timeout().connect_once(
      [&] {
        open = match.seconds;
        Glib::signal_timeout().connect_once(
            [&] {
              after = match.seconds;
              AnswerTopDialog(Gtk::RESPONSE_CLOSE);
            },
            2500);
      },
      300);
  window.OnCommand(cmd::kPreferences);
  EXPECT_EQ(after, open) << "the clock ran on behind Preferences";
  const int closed = match.seconds;
  EXPECT_TRUE(gtktest::RunUntil([&] { return match.seconds != closed; }, 3000))
      << "the clock did not go on after Preferences";
  game.platform.timers.KillTimer(Game::kClockTimer);
}

}  // namespace
}  // namespace gv
