// The board after a multiplayer match: up to four names and scores, best first, gone after six
// seconds or at Enter or Escape.
#pragma once

#include <array>
#include <string>

namespace gv {

class CHighscoreBoardDlg {
 public:
  static constexpr int kTimerId = 1;
  static constexpr int kTimerMs = 1200;
  static constexpr int kAbsentScore = -99;

  // The input, [1..4]; [0] is never used. An absent player has an empty name and -99.
  std::array<std::string, 5> entryNames;
  std::array<int, 5> entryScores{0, kAbsentScore, kAbsentScore, kAbsentScore, kAbsentScore};
  // What the four rows show, place 1 first; places without a name stay empty.
  std::array<std::string, 4> shownNames, shownScores;
  int closeCountdown = 5;

  // Sorts and fills the rows; the view then starts timer 1 with kTimerMs.
  void OnInitDialog();
  // Bubble sort, best first: equal scores keep their order, so the lower player number stands
  // first. Then the rows.
  void Fill();
  // True on the tick that closes the board: the fifth, six seconds after it opened.
  bool OnTimer(int id);
};

}  // namespace gv
