// The highscore table of one skill, as loaded last from the records.
#pragma once

#include <cstdint>
#include <string>

namespace gv {

struct HighscoreTable {
  std::string name1, name2, name3;
  std::string message;  // left by the first-placed challenger; belongs to place 1
  int32_t score1 = 0, score2 = 0, score3 = 0;
};

}  // namespace gv
