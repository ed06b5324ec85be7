// The About box's texts, its machine lines and its timer.
#include "game/dialogs/AboutDlg.h"

#include <cstdio>

namespace gv {

namespace {
constexpr const char* kMemoryFormat = "%lu KB";
constexpr const char* kDiskFormat = "%lu KB Free on ";
constexpr const char* kUnavailable = "Unavailable";

std::string FormatKb(const char* format, uint64_t bytes) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<unsigned long>(bytes / 1024));
  return text;
}
}  // namespace

const std::vector<std::string>& CAboutDlg::Credits() {
  static const std::vector<std::string> credits{
      "Game, GVedit and Nuke by the Gorlids Vrakka team",
      "Pictures, sounds and levels made with our own tools",
  };
  return credits;
}

std::string CAboutDlg::MemoryText(std::optional<uint64_t> bytes) {
  return bytes ? FormatKb(kMemoryFormat, *bytes) : kUnavailable;
}

std::string CAboutDlg::DiskText(const std::optional<DiskSpace>& space) {
  if (!space || space->mountPoint.empty()) return kUnavailable;
  return FormatKb(kDiskFormat, space->freeBytes) + space->mountPoint;
}

void CAboutDlg::OnInitDialog(ScreenHost& host) {
  host.SetTimer(kTimerId, kTimerMs);
  physicalMemory = MemoryText(info_.PhysicalMemory());
  diskSpaceFree = DiskText(info_.FreeSpace("."));
}

void CAboutDlg::OnLButtonDown(ScreenHost& host, int x, int y) {
  if (AboutHiddenGame::kMouth.Contains(x, y)) {
    iconPressed_ = true;
    hiddenGame.OnIconClick(host.Canvas());
    return;
  }
  hiddenGame.OnLButtonDown(x, y);
}

void CAboutDlg::OnLButtonUp(ScreenHost&, int x, int y) {
  if (iconPressed_) {
    iconPressed_ = false;
    return;
  }
  hiddenGame.OnLButtonUp(x, y);
}

void CAboutDlg::OnTimer(ScreenHost& host, int id) {
  if (id == kTimerId) hiddenGame.OnTimer(host.Canvas());
}

}  // namespace gv
