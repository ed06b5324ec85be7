// The About box, CAboutDlg: version, credits, two lines about the machine, and the program icon
// that hides a small game (AboutHiddenGame.h, beside it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/dialogs/AboutHiddenGame.h"
#include "game/sim/Game.h"
#include "platform/PictureScreen.h"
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
  static constexpr const char* kWebAddress = "https://gorlids.net/";
  static const std::vector<std::string>& Credits();

  // Client size of the box, and the picture of the icon control (it fills the mouth exactly).
  static constexpr int kClientWidth = 460, kClientHeight = 312;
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
  // The left button as the box's window sees it, at client pixel (x, y). The icon control takes
  // the presses on it and reports them as its click; the release that ends such a click is the
  // icon's too. Every other press, move and release is the box's, over the icon as well (a cheese
  // dragged there is let go over the mouth).
  void OnLButtonDown(ScreenHost& host, int x, int y);
  void OnMouseMove(ScreenHost& host, int x, int y) { hiddenGame.OnMouseMove(host.Canvas(), x, y); }
  void OnLButtonUp(ScreenHost& host, int x, int y);

  // "%lu KB" of the memory, in kilobytes; "Unavailable" when the system does not say.
  static std::string MemoryText(std::optional<uint64_t> bytes);
  // "%lu KB Free on " and the mount point; "Unavailable" when the system does not say.
  static std::string DiskText(const std::optional<DiskSpace>& space);

 private:
  SystemInfo& info_;
  bool iconPressed_ = false;  // the button went down on the icon and is still down
};

}  // namespace gv
