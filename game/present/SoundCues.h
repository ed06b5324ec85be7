// The sound cue catalogue and its random pickers.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "game/sim/GameInterfaces.h"
#include "platform/Platform.h"

namespace gv {

class SoundCues final : public GameCues {
 public:
  // Plays through `sound`; the pickers draw from `random`, the game's one generator.
  SoundCues(Sound& sound, Random& random) : sound_(sound), random_(random) {}

  void PlayCue(const std::string& name, bool synchronous) override;
  void PlayDeathCue() override;
  void PlayLevelCompleteCue() override;
  void PlayPraiseCue() override;
  void PlayHighscoreCue() override;
  void PlayEatCue() override;
  void PlayColourCue(int w, bool synchronous) override;
  // The main menu's taunt when it opens.
  void PlayMenuTaunt();
  // The exit routine's taunt, heard to its end.
  void PlayFarewellTaunt();

 private:
  // n = random 1..size, then the n-th name of `cues`.
  template <std::size_t N>
  void PickAndPlay(const std::array<const char*, N>& cues, bool synchronous);

  Sound& sound_;
  Random& random_;
};

}  // namespace gv
