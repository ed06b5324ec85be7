// The one-second clock: title bar banner and play time, game-over countdown, cues due, corpses.
#include <cstdio>

#include "game/sim/Game.h"

namespace gv {

namespace {

std::string PadTo(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string Int(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%i", v);
  return buf;
}

}  // namespace

std::string Game::TitleText() const {
  // The banner spells out the credit a letter at a time, then shows it for four seconds.
  const int step = match.bannerStep;
  std::string text;
  if (step == 4)
    text = PadTo("B", 46);
  else if (step == 5 || step == 6)
    text = PadTo("BY", 45);
  else if (step >= 7 && step <= 10)
    text = PadTo("BY THE VRAKKA WORM CREW", 33);
  else
    text = PadTo("Gorlids Vrakka", 33);

  text += Int(match.hours) + "h " + Int(match.minutes) + "m " + Int(match.seconds) + "s ";
  text += "               HIGH :   ";
  if (step >= 0 && step <= 4)
    text += highscores.name1;
  else if (step >= 6 && step <= 10)
    text += Int(highscores.score1);
  return text;
}

void Game::ClockTick() {
  if (++match.bannerStep > 10) match.bannerStep = 0;
  if (++match.seconds == 60) {
    match.seconds = 0;
    if (++match.minutes == 60) {
      match.minutes = 0;
      ++match.hours;
    }
  }
  hooks.SetTitle(TitleText());

  // Ten seconds after a lost single-player game the demo takes over.
  if (worms[1].lives == -1 && settings.wormCount == 1) {
    if (--gameOverCountdown == 0) {
      gameOverCountdown = kDemoDelay;
      autopilot().StartDemo();
    }
  }
  if ((settings.wormCount == 1 || settings.mode == kModeDemo) && worms[1].lives == 0) {
    worms[1].lives = -1;
    gameOverCountdown = kDemoDelay;
  }

  // Cues earned during the steps, one of each kind a second so none cuts another off.
  if (match.praiseDue > 0) {
    --match.praiseDue;
    cues().PlayPraiseCue();
  }
  if (match.flawlessDue > 0) {
    --match.flawlessDue;
    cues().PlayCue("sound\\mk\\flawless", false);
  }

  // Corpses turn grey from the head, one segment a second.
  for (int w = 1; w <= settings.wormCount; ++w) {
    if (worms[w].lives == 0) {
      ++worms[w].decay;
      view().DrawCorpse(w);
    }
  }
}

}  // namespace gv
