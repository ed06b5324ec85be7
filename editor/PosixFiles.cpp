// Reading and writing level files through the file layer, reasons in the system's words.
#include "editor/PosixFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace gvedit {

std::optional<std::string> PosixFiles::Read(const std::string& path, std::string& error) {
  gv::FileRead read = gv::ReadFileCapped(path, kMaxLevelBytes, calls_);
  if (read.Ok()) return std::move(read.bytes);
  error = read.Reason();
  if (read.outcome == gv::ReadOutcome::TooLarge)
    error += " (a level file has at most " + std::to_string(kMaxLevelBytes / 1024) + " KB)";
  return std::nullopt;
}

bool PosixFiles::Write(const std::string& path, const std::string& bytes, std::string& error) {
  const gv::FileWrite write = gv::ReplaceDocument(path, bytes, calls_);
  if (!write.ok) error = write.reason;
  return write.ok;
}

bool PosixFiles::Exists(const std::string& path) {
  struct stat st;
  return calls_.Lstat(path, &st) == 0;
}

}  // namespace gvedit
