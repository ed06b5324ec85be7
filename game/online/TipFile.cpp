// Reading the news file a tip at a time.
#include "game/online/TipFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cstring>

namespace gv {

std::unique_ptr<TipFile> TipFile::Open(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  return std::unique_ptr<TipFile>(new TipFile(file));
}

TipFile::~TipFile() { std::fclose(file_); }

int TipFile::Get() {
  const int c = std::getc(file_);
  if (c == 26) {
    // The end of the text: it stays the end however often it is read.
    std::ungetc(c, file_);
    return EOF;
  }
  if (c == '\r') {
    const int next = std::getc(file_);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, file_);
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

bool TipFile::Rewind() { return std::fseek(file_, 0, SEEK_SET) == 0; }

long TipFile::Tell() const { return std::ftell(file_); }

std::string TipFile::CreationTimeText() const {
  time_t when = 0;
  struct statx sx {};
  if (statx(fileno(file_), "", AT_EMPTY_PATH, STATX_BTIME | STATX_MTIME, &sx) == 0)
    when = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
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
