// The machine's memory and free disk space for the About box.
#include "platform/SystemInfo.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <sstream>

#include "platform/TextFile.h"

namespace gv {
namespace {

// The mount table writes a space as "\040", a tab as "\011" and so on.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
        field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

bool IsWithin(const std::string& path, const std::string& folder) {
  if (folder == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

// Without a mount table: the topmost folder above `path` that is still on its device.
std::string MountPointByDevice(const std::string& path) {
  struct stat here {};
  if (stat(path.c_str(), &here) != 0) return "/";
  std::string top = path;
  while (top != "/") {
    const auto slash = top.rfind('/');
    const std::string parent = slash == 0 ? "/" : top.substr(0, slash);
    struct stat up {};
    if (stat(parent.c_str(), &up) != 0 || up.st_dev != here.st_dev) break;
    top = parent;
  }
  return top;
}

}  // namespace

std::string MountPointOf(const std::string& absolutePath, const std::string& mountTable) {
  std::string best = "/";
  std::istringstream lines(mountTable);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint;
    if (!(fields >> device >> mountPoint)) continue;
    mountPoint = Unescape(mountPoint);
    if (mountPoint.empty() || mountPoint[0] != '/') continue;
    if (mountPoint.size() > 1 && mountPoint.back() == '/') mountPoint.pop_back();
    if (IsWithin(absolutePath, mountPoint) && mountPoint.size() > best.size()) best = mountPoint;
  }
  return best;
}

std::optional<uint64_t> PosixSystemInfo::PhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return std::nullopt;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

std::optional<DiskSpace> PosixSystemInfo::FreeSpace(const std::string& path) {
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) return std::nullopt;
  struct statvfs fs {};
  if (statvfs(resolved, &fs) != 0) return std::nullopt;
  DiskSpace space;
  space.freeBytes = static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize);
  // The mount table is not a text file of ours: read it raw.
  if (const auto table = ReadBinaryFile("/proc/self/mounts"))
    space.mountPoint = MountPointOf(resolved, *table);
  else
    space.mountPoint = MountPointByDevice(resolved);
  return space;
}

}  // namespace gv
