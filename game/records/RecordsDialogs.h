// The two dialogs the highscore rules run when a single-player score enters the table. The GTK side
// runs the real ones (game/dialogs/gtk/); tests answer from a script.
#pragma once

#include <string>

namespace gv {

class RecordsDialogs {
 public:
  virtual ~RecordsDialogs() = default;
  // The name entry ("You are a worthy challenger"), modal; its `playerName`, never empty.
  virtual std::string RunNameEntry() = 0;
  // The first-place message ("YOU'RE #1!"), modal; its `topMessage`, never empty.
  virtual std::string RunTopMessage() = 0;
};

}  // namespace gv
