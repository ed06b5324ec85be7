// The main window's construction, its start (OnInitDialog), its sizes and its painting.
#include "game/shell/GameWindow.h"

#include <gdkmm/monitor.h>
#include <gdkmm/pixbuf.h>
#include <glibmm/main.h>

#include "game/records/PlayerName.h"
#include "game/resources/Pictures.h"
#include "game/shell/NetPlay.h"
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
        // The pads are read right before each step, the moment their turns count.
        if (id == 1 || id == 2) pads_.Poll();
        game_.OnTimer(id);
      }),
      wired_(Platform{screen_, sound_, ui_, routedTimers_, system_, random_}, *this),
      recordsDialogs_(game_.platform),
      records_(game_.platform, recordsDialogs_) {
  set_title("Gorlids Vrakka");
  set_resizable(false);
  set_position(Gtk::WIN_POS_CENTER);

  prefs_ = LoadPreferences(userSettings_);
  BuildMenu();
  box_.pack_start(menuBar_, Gtk::PACK_SHRINK);
  box_.pack_start(arena_, Gtk::PACK_SHRINK);
  add(box_);
  box_.show_all();

  // The paint handler of a repaint the game asked for (Invalidate) redraws the whole arena.
  screen_.SetRepaint([this] { wired_.drawing.DrawArena(true); });
  arena_.add_events(Gdk::BUTTON_PRESS_MASK);
  arena_.signal_button_press_event().connect(sigc::mem_fun(*this, &CGameDlg::OnArenaButtonPress));
  // Before any default handling: the keyboard filter sees every key first.
  signal_key_press_event().connect(sigc::mem_fun(*this, &CGameDlg::OnKeyPress), false);
  // The close box runs the exit routine.
  signal_delete_event().connect([this](GdkEventAny*) -> bool { ExitProgram(); });
  gtk::PushTopWindow(this);
  ApplyPreferences(prefs_);
}

CGameDlg::~CGameDlg() {
  EndNetGame();
  timers_.KillAll();
  gtk::RemoveTopWindow(this);
}

void CGameDlg::OnInitDialog() {
  game_.match.keyCommand = kCommandNone;
  pads_.Start();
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
  resize(w, h + menuHeight);
  CentreOnScreen(w, h + menuHeight);
  // Shown once it has its size and place, and given the keyboard: the game is played in it.
  present();
  // A window shown before keeps the place it had when it is shown again (the normal arena's top
  // left corner for a large arena that follows it): placed again once it is shown.
  CentreOnScreen(w, h + menuHeight);
  AwaitGeometry(w, h + menuHeight);
}

}  // namespace gv
