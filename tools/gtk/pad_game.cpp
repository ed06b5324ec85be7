// For the end-to-end tests: the game as a player starts it (the main window, then the main menu;
// no splash), with one virtual gamepad plugged in from the start, which the lines of its standard
// input press: "left", "right", "up", "down" (the d-pad), "start" and "a".
//   pad_game [the game's options]
// SDL's virtual pads live in the process that makes them, so the game runs here, in this one.
#include <SDL.h>
#include <glibmm/main.h>
#include <gtkmm/main.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "game/shell/GameWindow.h"
#include "game/sim/CheckedVector.h"
#include "platform/gtk/DisplayMode.h"
#include "platform/gtk/GtkPictures.h"
#include "platform/gtk/PosixSystem.h"
#include "platform/gtk/ProgramStart.h"
#include "platform/gtk/SdlSound.h"
#include "tools/VirtualPad.h"

namespace {

const std::map<std::string, int> kButtons = {
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},     {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"start", SDL_CONTROLLER_BUTTON_START},    {"a", SDL_CONTROLLER_BUTTON_A}};

std::optional<gv::VirtualPad> g_pad;
std::string g_line;

bool OnInput(Glib::IOCondition) {
  char buffer[256];
  const ssize_t n = read(0, buffer, sizeof buffer);
  if (n <= 0) return false;  // the script has gone: the pad stays as it is
  for (ssize_t i = 0; i < n; ++i) {
    if (buffer[i] != '\n') {
      if (g_line.size() < 64) g_line += buffer[i];
      continue;
    }
    auto found = kButtons.find(g_line);
    if (found != kButtons.end())
      g_pad->Press(found->second);
    else
      std::fprintf(stderr, "pad_game: no button \"%s\"\n", g_line.c_str());
    g_line.clear();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  gv::gtk::ProgramStart start(
      {"gorlids", "The game with a virtual gamepad, for the tests.", true, false}, argc, argv);
  g_setenv("GDK_GL", "disable", FALSE);
  start.FitScaleTo(gv::gtk::kLargestWindowWidth, gv::gtk::kLargestWindowHeight);
  if (!start.Begin()) return 1;
  gv::CRandom random;
  gv::gtk::PosixSystem system;
  gv::gtk::SdlSound sound;
  random.Seed(static_cast<uint32_t>(system.Now()));
  system.AtExit([&sound] { sound.Shutdown(); });
  gv::CheckedVectorExit() = [&system](int code) { system.Exit(code); };
  gv::CGameDlg window(gv::gtk::GtkPictures::Shared(), sound, system, random);
  Glib::signal_idle().connect_once([&window] {
    if (!window.Pads().Start()) {
      std::fprintf(stderr, "pad_game: no game controllers: %s\n", SDL_GetError());
      _exit(2);
    }
    g_pad.emplace();
    if (!g_pad->joystick) {
      std::fprintf(stderr, "pad_game: no virtual pad: %s\n", SDL_GetError());
      _exit(2);
    }
    window.Pads().Poll();
    Glib::signal_io().connect(&OnInput, 0, Glib::IO_IN | Glib::IO_HUP);
    window.OnInitDialog();
  });
  Gtk::Main::run();
  system.Exit(1);
}
