// The main menu's screens and dialogs on the desktop: the menu picture and the network-or-local
// picture through the picture-screen host, the setup dialogs through their GTK views.
#pragma once

#include <gtkmm/window.h>

#include <functional>

#include "game/dialogs/Preferences.h"
#include "game/frontend/MainMenuDlg.h"
#include "platform/gtk/GtkPictures.h"

namespace gv::gtk {

class GtkMainMenuDialogs final : public MainMenuDialogs {
 public:
  // `memory`: where the last match setup is remembered; null when it is not.
  // `colourCycle`: where Single Player Options' flashing row stands between openings.
  // `preferences`: what opens the Preferences dialog (none: nothing).
  GtkMainMenuDialogs(GtkPictures& pictures, RecordsStore& records, Ui& ui, int& colourCycle,
                     UserSettings* memory = nullptr, std::function<void()> preferences = {})
      : pictures_(pictures),
        records_(records),
        ui_(ui),
        colourCycle_(colourCycle),
        memory_(memory),
        preferences_(std::move(preferences)) {}
  std::string RunSinglePlayerOptions() override;
  int RunNetOrLocal() override;
  MultiplayerChoice RunMultiplayerSetup() override;
  PlayerEntry RunPlayerEntry(int playerNumber, const std::string& playerName) override;
  int RunNetGameSetup() override;
  bool RunClientSetup(std::string& name, std::string& host, int& port) override;
  void RunPreferences() override {
    if (preferences_) preferences_();
  }

 private:
  GtkPictures& pictures_;
  RecordsStore& records_;
  Ui& ui_;
  int& colourCycle_;
  SetupMemory memory_;
  std::function<void()> preferences_;
};

// Runs the main menu screen modally, centred on `parent`, and returns the settings copy it filled;
// a network game it chose goes to `net`. `colourCycle`: Single Player Options' flashing row between
// openings. `memory`: where the last match setup is remembered (null: not remembered).
// `preferences` opens the Preferences dialog from the menu.
GameSettings RunMainMenuScreen(GtkPictures& pictures, Game& game, SoundCues& cues,
                               RecordsService& records, Gtk::Window* parent, int& colourCycle,
                               UserSettings* memory = nullptr, NetRequest* net = nullptr,
                               std::function<void()> preferences = {});

}  // namespace gv::gtk
