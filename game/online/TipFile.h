// "news.dat" as the message of the day reads it: a text file read a line at a time, from which
// empty and comment lines are skipped and which starts over at its end.
#pragma once

#include <time.h>

#include <memory>
#include <string>

#include "platform/FileLayer.h"
#include "platform/Platform.h"

namespace gv {

// The news file opened for reading in text mode: CR LF comes out as "\n", byte 26 ends the data.
// It is read whole when opened (the news is a few lines), through the file layer: only a regular
// file of at most kMaxBytes, never waiting on a FIFO or a device.
class TipFile {
 public:
  static constexpr size_t kMaxBytes = 1024 * 1024;

  // Nothing when the file cannot be opened: missing, unreadable, too large, or no regular file (a
  // folder, a FIFO, a device).
  static std::unique_ptr<TipFile> Open(const std::string& path,
                                       FileCalls& calls = FileCalls::System());
  virtual ~TipFile();
  TipFile(const TipFile&) = delete;
  TipFile& operator=(const TipFile&) = delete;

  // One line of at most `max` characters, its line feed included; false at the end of the file
  // when nothing was read.
  bool ReadLine(std::string& line, size_t max);
  // Back to the start; false when the file cannot be rewound (never, for a file read whole).
  virtual bool Rewind();
  // The read position, in bytes of the file.
  long Tell() const;
  // When the file was created, as the 24-character date text ("Thu Dec 24 08:45:43 2026"), in
  // local time; the last modification where the file system keeps no creation time.
  std::string CreationTimeText() const;

 protected:
  // The file's bytes, and when it was created.
  TipFile(std::string bytes, time_t created) : bytes_(std::move(bytes)), created_(created) {}

 private:
  int Get();

  std::string bytes_;
  size_t pos_ = 0;
  time_t created_;
};

// String resources of the message of the day.
inline constexpr const char* kTipsFileMissing =
    "Tips file does not exist in the prescribed directory";
inline constexpr const char* kTipsFileTrouble = "Trouble reading the tips file";

// The next tip: the next line (with its line feed) that does not begin with a space, a tab, a line
// feed or ";". At the end of the file reading starts over from the top (a failed rewind shows
// "Trouble reading the tips file" and reading goes on). A file without any such line gives the
// empty text after one full pass.
std::string ReadNextTip(TipFile& file, Ui& ui);

}  // namespace gv
