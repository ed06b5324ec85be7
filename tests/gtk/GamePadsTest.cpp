// Gamepads on SDL's virtual joysticks, no device needed: plugging and unplugging, the d-pad and the
// left stick in every direction, and two pads steering two worms through the main window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>

#include <vector>

#include "GtkTestSupport.h"
#include "game/dialogs/PreferencesDlg.h"
#include "game/shell/GameWindow.h"
#include "platform/gtk/GamePads.h"
#include "platform/gtk/GtkPictures.h"
#include "platform/gtk/PosixSystem.h"
#include "platform/gtk/SdlSound.h"
#include "platform/gtk/TopWindow.h"
#include "tools/VirtualPad.h"
#include "unit/OnlineFakes.h"

namespace gv {
namespace {

struct Seen {
  int id;
  PadAction::Kind kind;
  int direction;  // DirIndex for a turn: 0 left, 1 right, 2 up, 3 down
};

TEST(GamePads, PlugSteerByDpadAndStickUnplug) {
  std::vector<Seen> seen;
  int changes = 0;
  gtk::GamePads pads(
      [&](int id, PadAction a) {
        seen.push_back({id, a.kind, a.kind == PadAction::Steer ? DirIndex(a.dir) : 0});
      },
      [&] { ++changes; });
  ASSERT_TRUE(pads.Start());
  EXPECT_EQ(pads.PollPeriodMs(), gtk::GamePads::kPeriodWithoutPads) << "no fast reading for nobody";
  EXPECT_TRUE(pads.Steering().Pads().empty());

  VirtualPad pad;
  ASSERT_TRUE(pad.joystick) << SDL_GetError();
  pads.Poll();
  ASSERT_EQ(pads.Steering().Pads().size(), 1u);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pads.PollPeriodMs(), gtk::GamePads::kPeriodWithPads);
  EXPECT_LE(gtk::GamePads::kPeriodWithPads, 50u) << "a dialog answers at once";
  const int id = pads.Steering().Pads()[0].id;

  struct Button {
    int button;
    PadAction::Kind kind;
    int direction;
  } buttons[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadAction::Steer, 0},
                 {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadAction::Steer, 1},
                 {SDL_CONTROLLER_BUTTON_DPAD_UP, PadAction::Steer, 2},
                 {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadAction::Steer, 3},
                 {SDL_CONTROLLER_BUTTON_START, PadAction::Pause, 0},
                 {SDL_CONTROLLER_BUTTON_A, PadAction::Answer, 0}};
  for (const Button& b : buttons) {
    seen.clear();
    pad.Press(b.button);
    pads.Poll();
    ASSERT_EQ(seen.size(), 1u) << b.button;
    EXPECT_EQ(seen[0].id, id);
    EXPECT_EQ(seen[0].kind, b.kind) << b.button;
    EXPECT_EQ(seen[0].direction, b.direction) << b.button;
  }

  // The stick: one turn as it passes the threshold, none while held, the larger axis wins.
  struct Move {
    int x, y;
    int turn;  // -1: none
  } moves[] = {{-20000, 0, 0}, {-32000, 0, -1},   {-12000, 0, -1}, {0, 0, -1},
               {20000, 0, 1},  {0, 0, -1},        {0, -20000, 2},  {0, 0, -1},
               {0, 20000, 3},  {30000, 20000, 1}, {0, 0, -1},      {5000, 12000, -1}};
  for (const Move& m : moves) {
    seen.clear();
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(m.x));
    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(m.y));
    SDL_JoystickUpdate();  // both axes in one read, as a stick moves
    pads.Poll();
    if (m.turn < 0) {
      EXPECT_TRUE(seen.empty()) << m.x << "," << m.y;
    } else {
      ASSERT_EQ(seen.size(), 1u) << m.x << "," << m.y;
      EXPECT_EQ(seen[0].kind, PadAction::Steer);
      EXPECT_EQ(seen[0].direction, m.turn) << m.x << "," << m.y;
    }
  }

  pad.Unplug();
  pads.Poll();
  EXPECT_TRUE(pads.Steering().Pads().empty());
  EXPECT_EQ(changes, 2);
  pads.Poll();
  EXPECT_EQ(pads.PollPeriodMs(), gtk::GamePads::kPeriodWithoutPads);
}

// A game window set for a match of `worms` worms, every one steered by a person.
struct MatchWindow {
  explicit MatchWindow(int worms) {
    game.settings.mode = kModeDeathmatch;
    game.settings.wormCount = worms;
    for (int w = 1; w <= 4; ++w) game.worms[w].computerSteered = 0;
  }
  bool gtkUp = (gtktest::EnsureGtk(), true);
  gtk::SdlSound sound;
  gtk::PosixSystem system;
  CRandom random;
  CGameDlg window{gtk::GtkPictures::Shared(), sound, system, random};
  Game& game = window.game();
};

TEST(GamePads, TwoPadsSteerTwoWormsAndTheSecondTakesGreenWhenTheFirstGoes) {
  MatchWindow match(2);
  CGameDlg& window = match.window;
  Game& game = match.game;
  ASSERT_TRUE(window.Pads().Start());

  VirtualPad first, second;
  window.Pads().Poll();
  const auto& list = window.Pads().Steering().Pads();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(window.PadWorm(list[0].id), 1);
  EXPECT_EQ(window.PadWorm(list[1].id), 2);

  game.worms[1].heading = game.worms[2].heading = kDirUp;
  first.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  second.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  window.Pads().Poll();
  EXPECT_EQ(game.worms[1].heading, kDirLeft);
  EXPECT_EQ(game.worms[2].heading, kDirRight);

  // A computer worm takes no pad: with orange the computer's, the second pad has none.
  game.worms[2].computerSteered = 1;
  EXPECT_EQ(window.PadWorm(list[1].id), 0);
  game.worms[2].computerSteered = 0;

  // Over a dialog the d-pad steers nobody, and A answers the dialog with its default button.
  {
    Gtk::Dialog board("Board", window, true);
    board.add_button("Cancel", Gtk::RESPONSE_CANCEL);
    Gtk::Button* ok = board.add_button("OK", Gtk::RESPONSE_OK);
    ok->set_can_default(true);
    ok->grab_default();
    int response = 0;
    board.signal_response().connect([&](int r) { response = r; });
    board.show_all();
    gtktest::RunUntil([&] { return board.get_mapped(); }, 2000);
    gtk::PushTopWindow(&board);
    first.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    window.Pads().Poll();
    EXPECT_EQ(game.worms[1].heading, kDirLeft) << "steered from under a dialog";
    second.Press(SDL_CONTROLLER_BUTTON_A);
    window.Pads().Poll();
    // A button answers after its short press on screen.
    EXPECT_TRUE(gtktest::RunUntil([&] { return response != 0; }, 2000));
    EXPECT_EQ(response, Gtk::RESPONSE_OK);
    gtk::RemoveTopWindow(&board);
  }

  first.Unplug();
  window.Pads().Poll();
  ASSERT_EQ(window.Pads().Steering().Pads().size(), 1u);
  EXPECT_EQ(window.PadWorm(window.Pads().Steering().Pads()[0].id), 1);
  game.worms[1].heading = kDirUp;
  second.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  window.Pads().Poll();
  EXPECT_EQ(game.worms[1].heading, kDirRight);
}

// Two pads of one model share SDL's GUID: each keeps a worm of its own, remembered by its place
// among the pads of that make, and the choice survives a restart of the game.
TEST(GamePads, TwoPadsOfOneMakeKeepAWormEach) {
  MatchWindow match(4);
  CGameDlg& window = match.window;
  Game& game = match.game;
  ASSERT_TRUE(window.Pads().Start());

  VirtualPad first, second;
  window.Pads().Poll();
  const auto& list = window.Pads().Steering().Pads();
  ASSERT_EQ(list.size(), 2u);
  ASSERT_EQ(list[0].guid, list[1].guid) << "virtual pads of one kind share a GUID";
  EXPECT_NE(list[0].key, list[1].key);

  // "Red" chosen on the second pad's row: the second steers red, the first stays green.
  test::MemorySettings settings;
  CPreferencesDlg dialog(settings, window.Prefs(),
                         [&](const Preferences& p) { window.ApplyPreferences(p); });
  dialog.SetPadWorm(list[1].key, 4);
  EXPECT_EQ(window.PadWorm(list[0].id), 1);
  EXPECT_EQ(window.PadWorm(list[1].id), 4);
  game.worms[1].heading = game.worms[4].heading = kDirUp;
  second.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  window.Pads().Poll();
  EXPECT_EQ(game.worms[4].heading, kDirLeft);
  EXPECT_EQ(game.worms[1].heading, kDirUp) << "the first pad of the make was steered too";
  EXPECT_EQ(LoadPreferences(settings).padWorms, (std::map<std::string, int>{{list[1].key, 4}}));

  // The first of the make unplugged: the one left is now the first of its make, with no choice.
  first.Unplug();
  window.Pads().Poll();
  ASSERT_EQ(window.Pads().Steering().Pads().size(), 1u);
  EXPECT_EQ(window.Pads().Steering().Pads()[0].key, list[0].guid);
  window.ApplyPreferences(Preferences{});
}

TEST(GamePads, APreferredWormWinsOverTheFirstFree) {
  PadSteering steering;
  steering.Added(7, "aaa", "Pad A");
  steering.Added(9, "bbb", "Pad B");
  const std::array<bool, 5> humans{false, true, true, true, false};
  EXPECT_EQ(steering.WormOf(7, humans, {}), 1);
  EXPECT_EQ(steering.WormOf(9, humans, {}), 2);
  EXPECT_EQ(steering.WormOf(7, humans, {{"bbb", 1}}), 2) << "green is B's: A takes the next";
  EXPECT_EQ(steering.WormOf(9, humans, {{"bbb", 1}}), 1);
  EXPECT_EQ(steering.WormOf(9, humans, {{"bbb", 4}}), 4) << "a preference even for a computer worm";
}

}  // namespace
}  // namespace gv
