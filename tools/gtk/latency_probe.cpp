// Figures only, for tools/measure_latency.sh: the game's own main window, in this process, under an
// X server of the script's.
//   latency_probe latency SKILL key|pad TURNS  - a single-player game at SKILL: TURNS turns, each a
//       key pressed through XTEST (the green worm's arrow) or a virtual pad's d-pad, timed from the
//       press to the end of the first frame that shows the head in its new direction, the X server
//       having drawn it (a round trip after the frame). Prints every time in ms, one a line.
//   latency_probe latency SKILL net TURNS HOST:PORT  - the same by key in a network match that this
//       window joins as a client (the host sets the skill); its worm turns only once the step its
//       keys were sent for has come, and a turn cut short by a death is not counted.
//   latency_probe menu|play SECONDS [pad] - the main menu, or a single-player game the computer
//       steers, for SECONDS, with or without a virtual pad plugged in; prints this process's CPU
//       time in ms (the script adds the X server's).
// Runs in the game folder it is started in, with the user's folder wherever HOME says.
#include <SDL.h>
#include <glibmm/main.h>
#include <gtkmm/main.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/GameWindow.h"
#include "platform/gtk/GtkPictures.h"
#include "platform/gtk/PosixSystem.h"
#include "platform/gtk/SdlSound.h"
#include "tools/VirtualPad.h"

// Xlib's macros after every C++ header of the toolkit's and ours.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace {

using gv::CGameDlg;

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double CpuMs() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 +
         (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
}

Display* XDisplayOf(Gtk::Window& window) {
  return GDK_DISPLAY_XDISPLAY(window.get_display()->gobj());
}

void SinglePlayer(gv::Game& game, const std::string& skill) {
  gv::GameSettings& s = game.settings;
  s.skill = skill;
  s.mode = gv::kModeSingle;
  s.arenaSize = gv::kArenaNormal;
  s.wormCount = 1;
  s.levelSequence = gv::kSequenceOriginal;
  s.levelCount = 9;
  s.levels.Resize(10);
  for (int i = 1; i <= 9; ++i) s.levels[i] = "lev" + std::to_string(i);
  for (int w = 1; w <= 4; ++w) game.worms[w].number = w;
}

// One turn at a time: the direction across the present heading, towards the arena's middle, so the
// worm keeps clear of the walls.
class TurnProbe {
 public:
  TurnProbe(CGameDlg& window, bool pad, int turns, bool net = false)
      : window_(window), pad_(pad), net_(net), turns_(turns) {}

  void Start() {
    worm_ = window_.LocalWorm();
    if (pad_) {
      window_.Pads().Start();
      if (!virtualPad_.emplace().joystick) {
        std::fprintf(stderr, "no virtual pad: %s\n", SDL_GetError());
        std::exit(2);
      }
      window_.Pads().Poll();
    }
    GdkFrameClock* clock = gdk_window_get_frame_clock(window_.get_window()->gobj());
    g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                       static_cast<TurnProbe*>(self)->OnFrame();
                     }),
                     this);
    // Under X a step's cells go straight onto the window, with no redraw of it.
    window_.Arena().SignalCopied().connect([this] { OnFrame(); });
    Glib::signal_timeout().connect_once([this] { Turn(); }, 500);
  }

 private:
  gv::Game& game() { return window_.game(); }

  void Turn() {
    gv::Worm& worm = game().worms[worm_];
    // The figures go on past a death; a network match's state is every machine's, not ours.
    if (!net_ && worm.lives < 3) worm.lives = 3;
    if (worm.lives <= 0) {
      if (net_ && ++missed_ > turns_) _exit(3);
      Glib::signal_timeout().connect_once([this] { Turn(); }, 200);
      return;
    }
    const gv::Point head = worm.body[1];
    const bool across = worm.heading == gv::kDirLeft || worm.heading == gv::kDirRight;
    const int midX = gv::kNormalArenaWidth / 2, midY = gv::kNormalArenaHeight / 2;
    int direction = 0;  // 0 left, 1 right, 2 up, 3 down
    if (across)
      direction = head.y < midY ? 3 : 2;
    else
      direction = head.x < midX ? 1 : 0;
    static const char* kNames[] = {gv::kDirLeft, gv::kDirRight, gv::kDirUp, gv::kDirDown};
    want_ = kNames[direction];
    from_ = head;
    lives_ = worm.lives;
    waiting_ = true;
    Display* x = XDisplayOf(window_);
    XSetInputFocus(x, GDK_WINDOW_XID(window_.get_window()->gobj()), RevertToParent, CurrentTime);
    start_ = NowMs();
    if (pad_) {
      static const int kButtons[] = {
          SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
          SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
      SDL_JoystickSetVirtualButton(virtualPad_->joystick, kButtons[direction], 1);
      pressed_ = kButtons[direction];
    } else {
      static const unsigned kKeys[] = {113, 114, 111, 116};  // the arrows by keycode
      XTestFakeKeyEvent(x, kKeys[direction], True, CurrentTime);
      XTestFakeKeyEvent(x, kKeys[direction], False, CurrentTime);
      XFlush(x);
    }
    timeout_ = Glib::signal_timeout().connect(
        [this] {
          Done(false);
          return false;
        },
        1000);
  }

  void OnFrame() {
    if (!waiting_) return;
    const gv::Worm& worm = game().worms[worm_];
    if (worm.lives != lives_) return Done(false);
    const gv::Point head = worm.body[1];
    // Until the key has come through (in a network match, steps after the press) the worm goes
    // on its old way: the turn is judged from the last place the head had before it.
    if (worm.heading != want_) from_ = head;
    if (worm.heading != want_ || head == from_) return;
    const bool moved = (want_ == gv::kDirLeft && head.x < from_.x && head.y == from_.y) ||
                       (want_ == gv::kDirRight && head.x > from_.x && head.y == from_.y) ||
                       (want_ == gv::kDirUp && head.y < from_.y && head.x == from_.x) ||
                       (want_ == gv::kDirDown && head.y > from_.y && head.x == from_.x);
    if (!moved) return Done(false);
    // The frame's drawing done by the X server too.
    XSync(XDisplayOf(window_), False);
    std::printf("%.3f\n", NowMs() - start_);
    std::fflush(stdout);
    Done(true);
  }

  void Done(bool counted) {
    waiting_ = false;
    timeout_.disconnect();
    if (pad_ && pressed_ >= 0) SDL_JoystickSetVirtualButton(virtualPad_->joystick, pressed_, 0);
    pressed_ = -1;
    if (counted && ++done_ >= turns_) _exit(0);
    if (!counted) ++missed_;
    if (missed_ > turns_) {
      std::fprintf(stderr, "too many turns not seen\n");
      _exit(3);
    }
    // A while before the next, so the presses fall anywhere in the step.
    Glib::signal_timeout().connect_once([this] { Turn(); }, 150 + std::rand() % 250);
  }

  CGameDlg& window_;
  bool pad_, net_;
  int worm_ = 1;
  int turns_, done_ = 0, missed_ = 0, lives_ = 0, pressed_ = -1;
  std::optional<gv::VirtualPad> virtualPad_;
  std::string want_;
  gv::Point from_;
  bool waiting_ = false;
  double start_ = 0;
  sigc::connection timeout_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) {
    std::fprintf(
        stderr,
        "latency_probe latency SKILL key|pad TURNS | latency_probe latency SKILL net TURNS "
        "HOST:PORT | latency_probe menu|play SECONDS [pad]\n");
    return 2;
  }
  g_setenv("GDK_GL", "disable", FALSE);
  int gtkArgc = 1;
  char* gtkArgv[] = {argv[0], nullptr};
  char** gtkArgvPointer = gtkArgv;
  Gtk::Main kit(gtkArgc, gtkArgvPointer);
  gv::gtk::SdlSound sound;
  gv::gtk::PosixSystem system;
  gv::CRandom random;
  CGameDlg window(gv::gtk::GtkPictures::Shared(), sound, system, random);
  window.show();
  while (!window.get_mapped()) Glib::MainContext::get_default()->iteration(true);

  const std::string what = args[0];
  if (what == "latency" && args.size() >= 5 && args[2] == "net") {
    TurnProbe probe(window, false, std::atoi(args[3].c_str()), true);
    Glib::signal_idle().connect_once([&] {
      gv::NetRequest join;
      join.role = 2;
      join.name = "Probe";
      const size_t colon = args[4].rfind(':');
      join.host = args[4].substr(0, colon);
      join.port = std::atoi(args[4].substr(colon + 1).c_str());
      window.RunNetGame(join);  // the lobby until the host starts, then the first countdown
      if (window.LocalWorm() == 1) {
        std::fprintf(stderr, "no network match with %s\n", args[4].c_str());
        _exit(3);
      }
      std::fprintf(stderr, "input delay %d\n", window.NetInputDelay());
      probe.Start();
    });
    Gtk::Main::run(window);
    return 0;
  }
  if (what == "latency" && args.size() >= 4) {
    TurnProbe probe(window, args[2] == "pad", std::atoi(args[3].c_str()));
    Glib::signal_idle().connect_once([&] {
      SinglePlayer(window.game(), args[1]);
      window.SizeForArena();
      window.game().NewGame();  // the countdown, then the game
      probe.Start();
    });
    Gtk::Main::run(window);
    return 0;
  }
  const int seconds = std::atoi(args[1].c_str());
  std::optional<gv::VirtualPad> pad;
  if (args.size() >= 3 && args[2] == "pad") {
    window.Pads().Start();
    if (!pad.emplace().joystick) return 2;
    window.Pads().Poll();
  }
  double cpu0 = 0;
  Glib::signal_timeout().connect_once(
      [&] {
        std::printf("%.1f\n", CpuMs() - cpu0);
        std::fflush(stdout);
        _exit(0);
      },
      seconds * 1000 + 2000);
  // Measured from two seconds in: the start-up is not what is measured.
  Glib::signal_timeout().connect_once([&] { cpu0 = CpuMs(); }, 2000);
  Glib::signal_idle().connect_once([&] {
    if (what == "menu") {
      window.OnInitDialog();  // the main menu screen, until the time is up
      return;
    }
    SinglePlayer(window.game(), "normal");
    window.SizeForArena();
    window.game().worms[1].computerSteered = 1;
    Glib::signal_timeout().connect(
        [&] {
          if (window.game().worms[1].lives < 3) window.game().worms[1].lives = 3;
          window.game().worms[1].computerSteered = 1;
          return true;
        },
        200);
    window.game().NewGame();
  });
  Gtk::Main::run(window);
  return 0;
}
