// What the About box tells of the machine: the physical memory and the free space of the disk the
// game folder lives on. Linux has no drive letters: the disk is named by its mount point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gv {

struct DiskSpace {
  uint64_t freeBytes = 0;  // what an ordinary user may still write there
  std::string mountPoint;  // where the file system is mounted, e.g. "/home"
};

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  // Total physical memory in bytes; nothing when the system does not say. Asked by the About box
  // when it opens.
  virtual std::optional<uint64_t> PhysicalMemory() = 0;
  // Free space of the file system that holds `path`, and its mount point; nothing when the system
  // does not say. Asked by the About box for the game folder when it opens.
  virtual std::optional<DiskSpace> FreeSpace(const std::string& path) = 0;
};

// The answers of this machine (sysconf, statvfs and the mount table).
class PosixSystemInfo final : public SystemInfo {
 public:
  std::optional<uint64_t> PhysicalMemory() override;
  std::optional<DiskSpace> FreeSpace(const std::string& path) override;
};

// The mount point of the file system holding `absolutePath` (a path without symbolic links),
// given the mount table in the layout of /proc/self/mounts: the longest mount point that is the
// path itself or one of its parent folders. "/" when the table names none.
std::string MountPointOf(const std::string& absolutePath, const std::string& mountTable);

}  // namespace gv
