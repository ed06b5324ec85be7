// The player's preferences: the worms' own keys and the pads, the sound's volume and switch, the
// window's scale, fullscreen and the worm markings, and whether the last match setup is remembered.
// They live in the user's settings, groups [Controls], [Sound] and [Display]; a missing or
// unreadable value is its default, and every default plays the game as it always played.
#pragma once

#include <array>
#include <map>
#include <string>

#include "game/dialogs/MultiplayerSetupDlg.h"
#include "platform/SteeringKeys.h"
#include "platform/UserSettings.h"

namespace gv {

inline constexpr std::array<const char*, 5> kWormColours{"", "green", "orange", "blue", "red"};

// A worm's keys (WormKeys, kept by their place on the keyboard) and their road to the rules are
// the platform's: platform/SteeringKeys.h.

// The window's scale: 0 leaves the desktop's own, 1 to 4 that many times, kScaleFit the largest
// that fits the screen.
inline constexpr int kScaleDesktop = 0, kScaleFit = 5;

struct Preferences {
  // [Controls]
  WormKeys keys = DefaultWormKeys();
  bool rememberSetup = true;
  // A pad's worm, by the pad's key (SDL's GUID text, and "#2", "#3"... for the second, third...
  // pad of the same make); a pad not listed takes the first human worm that has no pad.
  std::map<std::string, int> padWorms;
  // [Sound]
  int volume = 100;  // percent
  bool soundOn = true;
  // [Display]
  bool fullscreen = false;
  int scale = kScaleDesktop;
  // [Network]: the host asks its home router to open its port for friends in other homes.
  bool askRouter = true;
  // Each worm drawn with a pattern of its own over its colour, for eyes that tell the colours
  // apart badly.
  bool wormMarkings = false;

  bool operator==(const Preferences&) const = default;
};

// Reads every preference (a value out of range is its default).
Preferences LoadPreferences(UserSettings& settings);
// Writes the values that differ from `before`, so a change rewrites only what changed.
void SavePreferences(UserSettings& settings, const Preferences& now, const Preferences& before);

// The game window's size as the player made it, in screen pixels, in [Display] (0 x 0: the
// arena's own), and whether it was maximised.
void LoadWindowSize(UserSettings& settings, int& width, int& height, bool& maximized);
void SaveWindowSize(UserSettings& settings, int width, int height, bool maximized);

// The last multiplayer setup of this user, kept in [LastMatch]: the choice of the setup dialog
// and the four player entries. `known` is false until a setup was remembered once.
struct RememberedMatch {
  bool known = false;
  MultiplayerChoice choice;
  std::array<std::string, 5> names{"", "Green Worm", "Orange Worm", "Blue Worm", "Red Worm"};
  std::array<bool, 5> computer{};
};
RememberedMatch LoadRememberedMatch(UserSettings& settings);
void SaveRememberedSetup(UserSettings& settings, const MultiplayerChoice& choice);
void SaveRememberedPlayer(UserSettings& settings, int player, const std::string& name,
                          bool computer);

// The setup dialogs' memory for one visit of the main menu: what they open with, and what they
// keep once the player has chosen. Without settings (remembering is off) they open as the rules
// say and nothing is kept.
class SetupMemory {
 public:
  explicit SetupMemory(UserSettings* settings) : settings_(settings) {
    if (settings_) last_ = LoadRememberedMatch(*settings_);
  }
  MultiplayerChoice SetupStart() const { return last_.known ? last_.choice : MultiplayerChoice{}; }
  // A setup that was not cancelled is kept.
  void SetupChosen(const MultiplayerChoice& choice);
  // Player entry `player`: the name it opens with (`rulesName` the first time) and its steering.
  std::string PlayerStart(int player, const std::string& rulesName, bool& computer) const;
  void PlayerChosen(int player, const std::string& name, bool computer);

 private:
  UserSettings* settings_;
  RememberedMatch last_;
};

}  // namespace gv
