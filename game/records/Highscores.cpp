// The highscore rules: three places per skill, strictly greater scores move in.
#include "game/records/Highscores.h"

#include "game/records/RecordsText.h"

namespace gv {

void LoadHighscores(Game& game, RecordsStore& store, RecordsDialogs& dialogs) {
  // Records that are there but cannot be read, or first-use records that could not be written,
  // are a fault that was told: the table stays as it was and the game goes on.
  if (store.FindRecords() == RecordsRead::Missing && !store.FirstUseFailed())
    store.FailHighscores();
  store.LoadSkillBlock(game.settings.skill, game.highscores);
  // Lives left: this is the start of a game, not its end.
  if (game.worms[1].lives > 0) return;
  CheckHighscore(game, store, dialogs, game.worms[1].score);
}

int PlaceScore(HighscoreTable& t, int score) {
  if (score > t.score1) {
    t.name3 = t.name2;
    t.score3 = t.score2;
    t.name2 = t.name1;
    t.score2 = t.score1;
    t.score1 = score;
    return 1;
  }
  if (score > t.score2) {
    t.name3 = t.name2;
    t.score3 = t.score2;
    t.score2 = score;
    return 2;
  }
  if (score > t.score3) {
    t.score3 = score;
    return 3;
  }
  return 0;
}

namespace {

void NamePlace(HighscoreTable& t, int place, const std::string& name) {
  (place == 1 ? t.name1 : place == 2 ? t.name2 : t.name3) = name;
}

}  // namespace

void CheckHighscore(Game& game, RecordsStore& store, RecordsDialogs& dialogs, int score) {
  // The places move before the dialogs open, so the table shown meanwhile has the new scores.
  const int place = PlaceScore(game.highscores, score);
  if (place == 0) return;  // not good enough: nothing is written

  // The dialogs run nested loops; no lock is held while they are open.
  game.cues().PlayHighscoreCue();
  const std::string name = dialogs.RunNameEntry();
  NamePlace(game.highscores, place, name);
  std::string message;
  if (place == 1) {
    message = dialogs.RunTopMessage();
    game.highscores.message = message;
  }

  // Another game may have written its own entry while ours was typed: the entry goes into the
  // table as it is now. A first place that has meanwhile become a second keeps the message of the
  // one above it; a records file gone meanwhile comes back as first-use records with the entry.
  const std::string& skill = game.settings.skill;
  store.Update([&](const std::optional<std::string>& current) -> std::optional<std::string> {
    const std::string text = current ? *current : records::FreshRecordsText();
    HighscoreTable now;
    // Without the skill's block the entry has nowhere to go: the lines are written back as they
    // are and the table keeps what the player saw.
    if (!records::ParseSkillBlock(text, skill, now))
      return records::RewriteSkillBlock(text, skill, game.highscores);
    const int placed = PlaceScore(now, score);
    if (placed == 0) {
      game.highscores = now;
      return std::nullopt;
    }
    NamePlace(now, placed, name);
    if (placed == 1 && place == 1) now.message = message;
    game.highscores = now;
    return records::RewriteSkillBlock(text, skill, now);
  });
}

}  // namespace gv
