// What the game asks of the main window: the picture screens it opens, the title bar, and the
// commands it hands back.
#include "game/frontend/GetReadyDlg.h"
#include "game/frontend/PictureDialogs.h"
#include "game/shell/GameWindow.h"
#include "platform/gtk/PaintNow.h"
#include "platform/gtk/PictureScreenHost.h"
#include "platform/gtk/ShownText.h"

namespace gv {

bool CGameDlg::RunCountdown(int round, int /*rounds*/) {
  CGetReadyDlg countdown(sound_);
  countdown.round = round;
  gtk::PictureScreenHost(pictures_, countdown, this).Run();
  // A network match goes on on every machine: Escape cannot take one of them out of step.
  return countdown.escapePressed && !net_;
}

void CGameDlg::ShowFatality() {
  CFatalityDlg fatality(fatalityTicks_);
  gtk::PictureScreenHost(pictures_, fatality, this).Run();
}

void CGameDlg::ShowPauseScreen() {
  {
    CTitleDlg title;
    gtk::PictureScreenHost(pictures_, title, this).Run();
  }
  // The game waits a moment before play goes on, with the display left alone: the arena takes the
  // picture's place now, so that the player sees where the worm stands before it moves.
  gtk::PaintNow(*this);
}

void CGameDlg::ShowMatchBoard(const std::array<std::string, 4>& names,
                              const std::array<int, 4>& scores) {
  gtk::RunHighscoreBoardDlg(names, scores, &arena_);
}

// Names in the title come from the records, which may hold Windows-1252 text: show it as that, not
// as broken text.
void CGameDlg::SetTitle(const std::string& title) {
  // A network match adds each peer's round trip.
  const std::string net = NetTitle();
  const std::string shown = gtk::ShownText(title);
  const bool practice = practicing_ && game_.settings.mode != kModeDemo;
  set_title((practice ? "PRACTICE   " : "") +
            (shown.empty() && !title.empty() ? std::string("Gorlids Vrakka") : shown) + net);
}

// A practice reads and writes no records. At a single-player game over a score that came into the
// table is kept in mind: the game's replay is kept for as long as it stays there.
void CGameDlg::LoadHighscores() {
  if (practicing_) return;
  const HighscoreTable before = game_.highscores;
  records_.LoadHighscores(game_);
  if (game_.settings.wormCount != 1 || game_.worms[1].lives > 0) return;
  pendingLink_ = replay::NewHighscoreEntry(game_.settings.skill, game_.worms[1].score, before,
                                           game_.highscores);
}

// May save the single-player game under the player's name; ends the program in any case.
void CGameDlg::BossKey() {
  timers_.KillAll();
  if (recorder_) recorder_->Finish();
  if (practicing_) {
    // A practice is never saved: the program just ends.
    records_.DeleteWorkingCopy();
    system_.Exit(1);
  }
  records_.BossKey(game_);
}

}  // namespace gv
