// The player's preferences: the worms' own keys and the pads, the sound's volume and switch, the
// window's scale, fullscreen and the worm markings, and whether the last match setup is remembered.
// They live in the user's settings, groups [Controls], [Sound] and [Display]; a missing or
// unreadable value is its default, and every default plays the game as it always played.
#pragma once

#include <array>
#include <map>
#include <string>

#include "game/dialogs/MultiplayerSetupDlg.h"
#include "platform/UserSettings.h"

namespace gv {

// The four steering directions in the order the keys are kept and shown.
enum Direction { kKeyLeft = 0, kKeyRight = 1, kKeyUp = 2, kKeyDown = 3 };
inline constexpr std::array<const char*, 4> kDirectionNames{"Left", "Right", "Up", "Down"};
inline constexpr std::array<const char*, 5> kWormColours{"", "green", "orange", "blue", "red"};

// A worm's keys by physical position: X11 (evdev + 8) keycodes, [worm 1..4][direction].
using WormKeys = std::array<std::array<unsigned, 4>, 5>;
// Today's keys: arrows; A D W S; keypad 4 6 8 2; J L I K (by their place on a US board).
WormKeys DefaultWormKeys();

// The window's scale: 0 leaves the desktop's own, 1 to 4 that many times, kScaleFit the largest
// that fits the screen.
inline constexpr int kScaleDesktop = 0, kScaleFit = 5;

struct Preferences {
  // [Controls]
  WormKeys keys = DefaultWormKeys();
  bool rememberSetup = true;
  // A pad's worm, by the pad's identity (SDL's GUID text); a pad not listed takes the first human
  // worm that has no pad.
  std::map<std::string, int> padWorms;
  // [Sound]
  int volume = 100;  // percent
  bool soundOn = true;
  // [Display]
  bool fullscreen = false;
  int scale = kScaleDesktop;
  // Each worm drawn with a pattern of its own over its colour, for eyes that tell the colours
  // apart badly.
  bool wormMarkings = false;

  bool operator==(const Preferences&) const = default;
};

// Reads every preference (a value out of range is its default).
Preferences LoadPreferences(UserSettings& settings);
// Writes the values that differ from `before`, so a change rewrites only what changed.
void SavePreferences(UserSettings& settings, const Preferences& now, const Preferences& before);

// The keyboard filter's road for key `keycode` (its Windows virtual-key code `key`): the key the
// game's rules take. A worm's own key becomes that worm's standard key for the direction; a
// standard steering key that no worm owns any more is swallowed (kNone, which still ends a demo);
// every other key is itself. With today's keys every key is itself.
int SteeringKeyFor(const WormKeys& keys, unsigned keycode, int key);
// The standard virtual-key code of worm's direction (the game's rules know these).
int StandardKey(int worm, int direction);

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
