// The highscore rules: three places per skill, strictly greater scores move in.
#include "game/records/Highscores.h"

namespace gv {

void LoadHighscores(Game& game, RecordsStore& store, RecordsDialogs& dialogs) {
  if (!store.RecordsExist()) store.FailHighscores();
  store.LoadSkillBlock(game.settings.skill, game.highscores);
  // Lives left: this is the start of a game, not its end.
  if (game.worms[1].lives > 0) return;
  CheckHighscore(game, store, dialogs, game.worms[1].score);
}

void CheckHighscore(Game& game, RecordsStore& store, RecordsDialogs& dialogs, int score) {
  // The places move before the dialogs open; the dialogs run nested loops, so the table is looked
  // up afresh after each of them.
  HighscoreTable& t = game.highscores;
  int place = 0;
  if (score > t.score1) {
    t.name3 = t.name2;
    t.score3 = t.score2;
    t.name2 = t.name1;
    t.score2 = t.score1;
    t.score1 = score;
    place = 1;
  } else if (score > t.score2) {
    t.name3 = t.name2;
    t.score3 = t.score2;
    t.score2 = score;
    place = 2;
  } else if (score > t.score3) {
    t.score3 = score;
    place = 3;
  } else {
    return;  // not good enough: nothing is written
  }

  game.PlayHighscoreCue();
  std::string name = dialogs.RunNameEntry();
  if (place == 1) {
    game.highscores.name1 = name;
    std::string message = dialogs.RunTopMessage();
    game.highscores.message = message;
  } else if (place == 2) {
    game.highscores.name2 = name;
  } else {
    game.highscores.name3 = name;
  }
  store.SaveSkillBlock(game.settings.skill, game.highscores);
}

}  // namespace gv
