// Windows text-mode files on this system: CR LF on disk, "\n" in the game, byte 26 ends the data.
#include "platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/FileLayer.h"

namespace gv {

std::string NativePath(const std::string& gamePath) {
  std::string out = gamePath;
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string DecodeText(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\x1a') break;
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out.push_back(c);
  }
  return out;
}

std::string EncodeText(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

std::optional<std::string> ReadBinaryFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::optional<std::string> ReadTextFile(const std::string& path) {
  auto bytes = ReadBinaryFile(path);
  if (!bytes) return std::nullopt;
  return DecodeText(*bytes);
}

bool WriteBinaryFile(const std::string& path, const std::string& bytes, bool atomic) {
  const std::string target = atomic ? path + ".new" : path;
  FILE* f = std::fopen(target.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  if (atomic) ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!atomic) return ok;
  if (!ok || std::rename(target.c_str(), path.c_str()) != 0) {
    std::remove(target.c_str());
    return false;
  }
  return true;
}

bool WriteTextFile(const std::string& path, const std::string& text, bool atomic) {
  return WriteBinaryFile(path, EncodeText(text), atomic);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool DeleteFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

LimitedRead ReadRegularTextFile(const std::string& path, size_t maxBytes, std::string& text,
                                std::string* reason) {
  const FileRead read = ReadFileCapped(path, maxBytes);
  if (reason) *reason = read.Reason();
  if (read.outcome == ReadOutcome::TooLarge) return LimitedRead::TooLarge;
  if (read.outcome == ReadOutcome::Missing) return LimitedRead::NotFound;
  if (!read.Ok()) return LimitedRead::Unreadable;
  text = DecodeText(read.bytes);
  return LimitedRead::Ok;
}

}  // namespace gv
