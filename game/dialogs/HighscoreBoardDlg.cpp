// The multiplayer match board's behaviour: the order of places and the closing timer.
#include "game/dialogs/HighscoreBoardDlg.h"

#include <utility>

namespace gv {

void CHighscoreBoardDlg::OnInitDialog() { Fill(); }

void CHighscoreBoardDlg::Fill() {
  for (int pass = 0; pass < 4; ++pass) {
    bool swapped = false;
    for (int i = 1; i <= 3; ++i) {
      if (entryScores[i] < entryScores[i + 1]) {
        std::swap(entryScores[i], entryScores[i + 1]);
        std::swap(entryNames[i], entryNames[i + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  for (int place = 1; place <= 4; ++place) {
    if (entryNames[place].empty()) continue;
    shownNames[place - 1] = entryNames[place];
    shownScores[place - 1] = std::to_string(entryScores[place]);
  }
}

bool CHighscoreBoardDlg::OnTimer(int id) {
  if (id != kTimerId) return false;
  if (--closeCountdown < 1) {
    closeCountdown = 5;
    return true;
  }
  return false;
}

}  // namespace gv
