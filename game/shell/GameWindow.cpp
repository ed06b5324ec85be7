// The main window's construction, its start (OnInitDialog), its sizes and its painting.
#include "game/shell/GameWindow.h"

#include <gdkmm/monitor.h>
#include <gdkmm/pixbuf.h>
#include <glibmm/main.h>

#include <algorithm>

#include "game/records/PlayerName.h"
#include "game/resources/Pictures.h"
#include "game/shell/NetPlay.h"
#include "game/shell/ReplayWatch.h"
#include "platform/gtk/DisplayMode.h"
#include "platform/gtk/TopWindow.h"

namespace gv {

CGameDlg::CGameDlg(gtk::GtkPictures& pictures, gtk::SdlSound& sound, gtk::PosixSystem& system,
                   Random& random)
    : pictures_(pictures),
      sound_(sound),
      system_(system),
      random_(random),
      screen_(pictures, arena_, kNormalArenaWidth, kNormalArenaHeight),
      timers_([this](int id) {
        // The pads are read right before each step, the moment their turns count (their own
        // timeout reads them between steps too); either way their commands take the input path.
        if (id == 1 || id == 2) {
          pads_.Poll();
          figures_.LogStep(game_, id);
        }
        game_.OnTimer(id);
      }),
      wired_(Platform{screen_, sound_, ui_, routedTimers_, system_, random_}, *this),
      recordsDialogs_(game_.platform),
      records_(game_.platform, recordsDialogs_) {
  set_title("Gorlids Vrakka");
  // The player may resize or maximise it: the arena is drawn at the largest whole scale that fits,
  // centred on black, as fullscreen draws it. It never gets smaller than the arena.
  set_resizable(true);
  set_position(Gtk::WIN_POS_CENTER);

  prefs_ = LoadPreferences(userSettings_);
  LoadWindowSize(userSettings_, keptWidth_, keptHeight_, keptMaximized_);
  BuildMenu();
  box_.pack_start(menuBar_, Gtk::PACK_SHRINK);
  box_.pack_start(arena_, Gtk::PACK_EXPAND_WIDGET);
  add(box_);
  box_.show_all();

  // The paint handler of a repaint the game asked for (Invalidate) redraws the whole arena.
  screen_.SetRepaint([this] { wired_.drawing.DrawArena(true); });
  arena_.add_events(Gdk::BUTTON_PRESS_MASK);
  arena_.signal_button_press_event().connect(sigc::mem_fun(*this, &CGameDlg::OnArenaButtonPress));
  // Before any default handling: the keyboard filter sees every key first.
  signal_key_press_event().connect(sigc::mem_fun(*this, &CGameDlg::OnKeyPress), false);
  signal_configure_event().connect(
      [this](GdkEventConfigure*) {
        OnWindowSized();
        return false;
      },
      false);
  signal_window_state_event().connect(
      [this](GdkEventWindowState*) {
        OnWindowSized();
        return false;
      },
      false);
  // The close box runs the exit routine.
  signal_delete_event().connect([this](GdkEventAny*) -> bool { ExitProgram(); });
  gtk::PushTopWindow(this);
  ApplyPreferences(prefs_);
  // F11 over the picture screens and the dialogs switches this window's fullscreen as well.
  gtk::SetFullscreenSwitch([this] { SetFullscreen(!fullscreen_); });
  // Every game from here on is recorded as the rules see it.
  recorder_ = std::make_unique<replay::Recorder>(
      game_, [this](replay::Replay&& r) { OnGameRecorded(std::move(r)); });
}

CGameDlg::~CGameDlg() {
  DropWatch();
  recorder_.reset();
  keepingSize_.disconnect();
  gtk::SetFullscreenSwitch(nullptr);
  EndNetGame();
  timers_.KillAll();
  gtk::RemoveTopWindow(this);
}

void CGameDlg::SetFigures(const FiguresSetup& figures) {
  figures_ = figures;
  game_.everlasting = figures.Everlasting();
  screen_.SetSkipRepeats(!figures.copyEveryPicture);
}

void CGameDlg::OnInitDialog(const std::string& replay) {
  game_.match.keyCommand = kCommandNone;
  pads_.Start();
  TellUnreadableSettings();
  if (!replay.empty() && WatchReplayFile(replay)) return;
  MainMenu();
}

void CGameDlg::CentreOnScreen(int width, int height) {
  auto display = get_display();
  Glib::RefPtr<Gdk::Monitor> monitor = display->get_primary_monitor();
  if (!monitor && display->get_n_monitors() > 0) monitor = display->get_monitor(0);
  if (!monitor) return;
  Gdk::Rectangle area;
  monitor->get_workarea(area);
  targetX_ = area.get_x() + std::max(0, (area.get_width() - width) / 2);
  targetY_ = area.get_y() + std::max(0, (area.get_height() - height) / 2);
  move(targetX_, targetY_);
}

// A resize and a move take effect only when the display has carried them out and the window has
// heard back. Whatever is centred on the window next (the main menu, the first "GET READY!", the
// message boxes over them) would otherwise be placed for its old size: wait for the new one, for
// half a second at most (a window manager may place the window elsewhere).
void CGameDlg::AwaitGeometry(int width, int height) {
  auto context = Glib::MainContext::get_default();
  const gint64 until = g_get_monotonic_time() + 500 * 1000;
  while (g_get_monotonic_time() < until) {
    int x = 0, y = 0;
    if (auto window = get_window()) window->get_root_origin(x, y);
    if (get_allocated_width() == width && get_allocated_height() == height && x == targetX_ &&
        y == targetY_)
      return;
    if (!context->iteration(false)) g_usleep(1000);
  }
}

// While the main menu is shown the main window is out of sight (a bare menu bar would stand about
// as a stray window); SizeForArena brings it back at the size of the game that starts.
void CGameDlg::HideForMenu() { hide(); }

void CGameDlg::SizeForArena() {
  const bool large = game_.settings.arenaSize != kArenaNormal;
  const int w = large ? kLargeArenaWidth : kNormalArenaWidth;
  const int h = large ? kLargeArenaHeight : kNormalArenaHeight;
  // Shown first: a size asked of a hidden arena does not reach the window.
  arena_.show();
  if (screen_.Width() != w || screen_.Height() != h) screen_.Resize(w, h);
  arena_.queue_resize();
  if (fullscreen_) {  // the screen's size; the arena is drawn centred in it
    present();
    return;
  }
  int minimum = 0, menuHeight = 0;
  menuBar_.get_preferred_height(minimum, menuHeight);
  // The size the player gave it, where that holds the arena; else the arena's own. It is kept in
  // screen pixels, so that a new window scale does not make it larger on the screen.
  const int factor = std::max(get_scale_factor(), 1);
  const int width = std::max(w, keptWidth_ / factor);
  const int height = std::max(h + menuHeight, keptHeight_ / factor);
  sizing_ = true;
  resize(width, height);
  CentreOnScreen(width, height);
  if (keptMaximized_) maximize();
  // Shown once it has its size and place, and given the keyboard: the game is played in it.
  present();
  if (!keptMaximized_) {
    // A window shown before keeps the place it had when it is shown again (the normal arena's top
    // left corner for a large arena that follows it): placed again once it is shown.
    CentreOnScreen(width, height);
    AwaitGeometry(width, height);
  }
  sizing_ = false;
  // What the window manager still sends of the change (the way back from fullscreen) is the
  // game's too.
  sizedUntil_ = g_get_monotonic_time() + 1000 * 1000;
}

// A size the player chose is kept, a moment after the last change (a drag sends many); the
// arena's own size, or fullscreen, keeps nothing.
void CGameDlg::OnWindowSized() {
  if (fullscreen_ || !get_visible()) return;
  keepingSize_.disconnect();
  keepingSize_ = Glib::signal_timeout().connect(
      [this] {
        KeepWindowSize();
        return false;
      },
      500);
}

void CGameDlg::KeepWindowSize() {
  if (sizing_ || fullscreen_ || !get_visible() || !get_window()) return;
  const Gdk::WindowState state = get_window()->get_state();
  if ((state & Gdk::WINDOW_STATE_FULLSCREEN) != 0) return;
  if (g_get_monotonic_time() < sizedUntil_) {
    OnWindowSized();  // looked at again once the game's own change is over
    return;
  }
  const bool maximized = (state & Gdk::WINDOW_STATE_MAXIMIZED) != 0;
  int width = keptWidth_, height = keptHeight_;
  if (!maximized) {
    get_size(width, height);
    int minimum = 0, menuHeight = 0;
    menuBar_.get_preferred_height(minimum, menuHeight);
    // Back at the arena's own size: nothing of the player's to keep.
    if (width == screen_.Width() && height == screen_.Height() + menuHeight) width = height = 0;
    const int factor = std::max(get_scale_factor(), 1);
    width *= factor;
    height *= factor;
  }
  if (width == keptWidth_ && height == keptHeight_ && maximized == keptMaximized_) return;
  keptWidth_ = width;
  keptHeight_ = height;
  keptMaximized_ = maximized;
  SaveWindowSize(userSettings_, width, height, maximized);
}

}  // namespace gv
