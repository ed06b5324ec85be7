// The About box, CAboutDlg: version, credits, two lines about the machine, and the program icon
// that hides a small game (game/frontend/AboutHiddenGame).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/frontend/AboutHiddenGame.h"
#include "game/frontend/PictureScreen.h"
#include "game/sim/Game.h"
#include "platform/SystemInfo.h"

namespace gv {

class CAboutDlg {
 public:
  static constexpr const char* kCaption = "About Gorlids Vrakka";
  static constexpr const char* kVersion = "Gorlids Vrakka Version 1.35";
  static constexpr const char* kInsects =
      "Insects are finally here!  The ladybugs, ants, and flies are now a new source of food.  "
      "They are here to give you HELL!";
  static constexpr const char* kHoursWorked = "Total hours worked on: 119";
  static constexpr const char* kWebAddress = "http://gorlids.example.org/gorlids/";
  static const std::vector<std::string>& Credits();

  // Client size of the box, and the picture of the icon control (it fills the mouth exactly).
  static constexpr int kClientWidth = 420, kClientHeight = 292;
  static constexpr int kIconPicture = 320;
  static constexpr int kTimerId = 1, kTimerMs = 200;

  CAboutDlg(Game& game, SystemInfo& info) : hiddenGame(game), info_(info) {}

  std::string physicalMemory;  // "Physical memory:" line, e.g. "16314780 KB"
  std::string diskSpaceFree;   // "Disk space free:" line, e.g. "1234567 KB Free on /home"
  AboutHiddenGame hiddenGame;

  // Starts the hidden game's timer and fills in the two machine lines. The free space is that of
  // the file system holding the game folder, the working directory.
  void OnInitDialog(ScreenHost& host);
  void OnTimer(ScreenHost& host, int id);
  void OnIconClick(ScreenHost& host) { hiddenGame.OnIconClick(host.Canvas()); }
  void OnLButtonDown(ScreenHost&, int x, int y) { hiddenGame.OnLButtonDown(x, y); }
  void OnMouseMove(ScreenHost& host, int x, int y) { hiddenGame.OnMouseMove(host.Canvas(), x, y); }
  void OnLButtonUp(ScreenHost&, int x, int y) { hiddenGame.OnLButtonUp(x, y); }

  // "%lu KB" of the memory, in kilobytes; "Unavailable" when the system does not say.
  static std::string MemoryText(std::optional<uint64_t> bytes);
  // "%lu KB Free on " and the mount point; "Unavailable" when the system does not say.
  static std::string DiskText(const std::optional<DiskSpace>& space);

 private:
  SystemInfo& info_;
};

}  // namespace gv
