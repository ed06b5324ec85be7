// New games, lives and wins, the end of rounds and matches, and the single-player passes.
#include <array>

#include "game/resources/Pictures.h"
#include "game/sim/Game.h"

namespace gv {
namespace {

// What finishing a level earns in deathmatch, by place (a finisher's lives are minus its place).
constexpr std::array<int, 4> kFinishPoints{0, 3, -1, -5};
// What the last worm left in a "vrakka" round earns.
constexpr int kLastWormPoints = 5;
// Rounds played on one level while nobody finishes it.
constexpr int kRoundsWithoutFinisher = 4;

}  // namespace

void Game::NewGameReset() {
  match.levelIndex = 0;
  match.round = 0;
  // With the bonus mode on a single player keeps the pass (and its insects and grey worm).
  if (match.bonusMode >= 0 || settings.wormCount >= 2) match.pass = 1;
  for (int w = 1; w <= 4; ++w) {
    worms[w].score = 0;
    worms[w].wins = 0;
    worms[w].lives = w <= settings.wormCount ? settings.lives : 0;
  }
  SetPassSprites();
  StartLevel();
}

void Game::NewGame() {
  if (RulesTap* tap = Tap()) tap->NewGameStarting();
  if (settings.mode == kModeDemo) {
    settings.mode = kModeSingle;
    worms[1].computerSteered = 0;
  }
  StopGameTimers();
  NewGameReset();
  RedrawArena(true);
  if (settings.wormCount == 1 && hooks.RunCountdown(match.round, settings.rounds)) {
    hooks.ExitProgram();
    return;
  }
  StartGameTimers();
}

void Game::MatchBookkeeping() {
  for (int w = 1; w <= 4; ++w) {
    if (worms[w].wins >= settings.rounds) {
      // The match is over: the board, then a new match.
      std::array<std::string, 4> names;
      std::array<int, 4> scores{};
      for (int i = 0; i < 4; ++i) {
        names[i] = worms[i + 1].name;
        scores[i] = worms[i + 1].score;
      }
      for (int i = 2; i < 4; ++i) {
        if (settings.wormCount < i + 1) {
          names[i].clear();
          scores[i] = -99;
        }
      }
      hooks.ShowMatchBoard(names, scores);
      match.round = 1;
      break;
    }
  }
  for (int w = 1; w <= 4; ++w) worms[w].lives = w <= settings.wormCount ? settings.lives : 0;
  if (match.round == 1) {
    for (int w = 1; w <= 4; ++w) worms[w].wins = 0;
    ++match.levelIndex;
  }
  // Otherwise the same level is played again.
}

void Game::RoundEndCheck() {
  if (settings.wormCount == 1) {
    if (settings.mode == kModeDemo) return;
    // Game over; the clock starts the demo ten seconds from now, whatever dialog is open.
    StopGameTimers();
    hooks.ShowFatality();
    hooks.LoadHighscores();
    return;
  }

  // Finishers are credited at every call, so a worm that finished early gains again each time
  // another worm leaves the round.
  bool finisher = false;
  for (int w = 1; w <= settings.wormCount; ++w) {
    const int place = -worms[w].lives;
    if (place < 1 || place > 3) continue;
    worms[w].score += kFinishPoints[place];
    if (place == 1) {
      ++worms[w].wins;
      finisher = true;
    }
  }

  int alive = 0;
  for (int w = 1; w <= settings.wormCount; ++w)
    if (worms[w].lives > 0) ++alive;

  if (alive == 1) {
    // In deathmatch the last worm plays on until it finishes or dies.
    if (settings.mode != kModeVrakka) return;
    int survivor = 1;
    while (survivor < 4 && worms[survivor].lives <= 0) ++survivor;
    cues().PlayColourCue(survivor, true);
    cues().PlayCue("sound\\mk\\wins", true);
    worms[survivor].score += kLastWormPoints;
    ++worms[survivor].wins;
    StopGameTimers();
    StartLevel();
    StartGameTimers();
  } else if (alive == 0) {
    for (int w = 1; w <= 4; ++w) {
      if (worms[w].lives == -1) {
        // The first to finish takes the round; its +3 came with the settlement above.
        cues().PlayColourCue(w, true);
        cues().PlayCue("sound\\mk\\wins", true);
        ++worms[w].wins;
        break;
      }
    }
    // A round with a finisher ends the match on this level, as do four rounds without.
    if (finisher || match.round >= kRoundsWithoutFinisher) match.round = 0;
    platform.timers.KillTimer(kStepTimer);
    platform.timers.KillTimer(kSecondStepTimer);
    StartLevel();
    StartGameTimers();
  }
}

void Game::SetPassSprites() {
  // The single player's colour tells the pass: green, orange, blue, red, then grey for good.
  const int pass = match.pass;
  if (pass <= 1)
    worms[1].sprites = worms[0].sprites;
  else if (pass <= 4)
    worms[1].sprites = worms[pass].sprites;
  else
    worms[1].sprites = pic::kGreySet;
}

}  // namespace gv
