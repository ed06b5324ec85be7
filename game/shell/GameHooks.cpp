// What the game asks of the main window: the picture screens it opens, the title bar, and the
// commands it hands back.
#include "game/dialogs/PictureDialogs.h"
#include "game/frontend/GetReadyDlg.h"
#include "game/shell/GameWindow.h"
#include "platform/gtk/PictureScreenHost.h"

namespace gv {

bool CGameDlg::RunCountdown(int round, int rounds) {
  CGetReadyDlg countdown(sound_);
  countdown.rounds = rounds;
  countdown.round = round;
  gtk::PictureScreenHost(pictures_, countdown, this).Run();
  return countdown.escapePressed;
}

void CGameDlg::ShowFatality() {
  CFatalityDlg fatality;
  gtk::PictureScreenHost(pictures_, fatality, this).Run();
}

void CGameDlg::ShowPauseScreen() {
  CTitleDlg title;
  gtk::PictureScreenHost(pictures_, title, this).Run();
}

// The match board comes with the end-of-game dialogs.
void CGameDlg::ShowMatchBoard(const std::array<std::string, 4>&, const std::array<int, 4>&) {}

void CGameDlg::SetTitle(const std::string& title) { set_title(title); }

// The highscore table comes with the records.
void CGameDlg::LoadHighscores() {}

// The boss key comes with the records (it may save the game before it ends the program).
void CGameDlg::BossKey() {}

}  // namespace gv
