// CMotdDlg, the message of the day: building it runs the online services, then reads the headline
// and the message from "news.dat". Its GTK view (gtk/) shows what this class decides.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/online/OnlineServices.h"
#include "game/online/TipFile.h"

namespace gv {

// The light bulb beside the headline.
inline constexpr int kBulbPicture = 107;
inline constexpr int kBulbWidth = 40, kBulbHeight = 53;

// What the picture area shows, in the area's own pixels.
struct MotdPicture {
  int width = 0, height = 0;                                    // the whole area, filled white
  int bulbId = kBulbPicture;                                    // drawn with its top-left at (0, 0)
  int stripX = 0, stripY = 0, stripWidth = 0, stripHeight = 0;  // where the headline goes
  std::string headline;  // one line, centred vertically in the strip
};

class CMotdDlg {
 public:
  static constexpr const char* kTitle = "Gorlids Message of the Day";
  static constexpr const char* kProfileSection = "Tip";

  // Runs the three downloads, then opens "news.dat" and reads the headline (into the context's
  // text) and the message.
  explicit CMotdDlg(OnlineContext& online);
  // However the dialog closed: the read position reached in "news.dat" goes to "FilePos".
  ~CMotdDlg();
  CMotdDlg(const CMotdDlg&) = delete;
  CMotdDlg& operator=(const CMotdDlg&) = delete;

  bool showAtStartup = true;  // "&Show on StartUp": checked, and the box cannot be cleared
  std::string tipText;        // the message

  // "&Continue to Gorlids" or Enter: keeps "StartUp" (0 while the box is checked).
  void OnOK();

  // The headline: the line read, without its last character (its line feed).
  std::string Headline() const;
  // The picture area of `width` x `height` pixels.
  MotdPicture Paint(int width, int height) const;

 private:
  OnlineContext& online_;
  std::unique_ptr<TipFile> newsFile_;
};

// True when the command line asks for a start without the message of the day: a switch
// "Embedding" or "Automation" (in any case) behind "/" or "-". `args` leaves out the program name.
bool SkipsMessageOfTheDay(const std::vector<std::string>& args);

}  // namespace gv
