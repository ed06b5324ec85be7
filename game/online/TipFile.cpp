// Reading the news file a tip at a time.
#include "game/online/TipFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdio>
#include <cstring>

namespace gv {

std::unique_ptr<TipFile> TipFile::Open(const std::string& path, FileCalls& calls) {
  FileRead read = ReadFileCapped(path, kMaxBytes, calls);
  if (!read.Ok()) return nullptr;
  // The creation time where the file system keeps one, else the last modification.
  time_t created = 0;
  struct statx sx {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) == 0)
    created = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
  return std::unique_ptr<TipFile>(new TipFile(std::move(read.bytes), created));
}

TipFile::~TipFile() = default;

int TipFile::Get() {
  if (pos_ >= bytes_.size()) return EOF;
  const unsigned char c = static_cast<unsigned char>(bytes_[pos_]);
  // Byte 26 ends the text: it stays the end however often it is read.
  if (c == 26) return EOF;
  ++pos_;
  if (c == '\r' && pos_ < bytes_.size() && bytes_[pos_] == '\n') {
    ++pos_;
    return '\n';
  }
  return c;
}

bool TipFile::ReadLine(std::string& line, size_t max) {
  line.clear();
  while (line.size() < max) {
    const int c = Get();
    if (c == EOF) break;
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !line.empty();
}

bool TipFile::Rewind() {
  pos_ = 0;
  return true;
}

long TipFile::Tell() const { return static_cast<long>(pos_); }

std::string TipFile::CreationTimeText() const {
  const time_t when = created_;
  char text[32] = {};
  if (!ctime_r(&when, text)) return {};
  std::string out = text;
  while (!out.empty() && std::strchr(" \t\r\n", out.back())) out.pop_back();
  return out;
}

std::string ReadNextTip(TipFile& file, Ui& ui) {
  constexpr size_t kMaxTip = 999;
  std::string line;
  // The second time the end comes round in one search, the whole file has been read without a
  // tip in it.
  for (int ends = 0; ends < 2;) {
    if (!file.ReadLine(line, kMaxTip)) {
      ++ends;
      if (!file.Rewind())
        ui.MessageBox(kTipsFileTrouble, "Gorlids Vrakka", MsgIcon::Exclamation, MsgButtons::Ok);
      continue;
    }
    const char first = line[0];
    if (first != ' ' && first != '\t' && first != '\n' && first != ';') return line;
  }
  return {};
}

}  // namespace gv
