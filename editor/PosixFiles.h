// Level files on this system's file system, through the programs' one file layer.
#pragma once

#include "editor/EditorServices.h"
#include "platform/FileLayer.h"

namespace gvedit {

class PosixFiles final : public EditorFiles {
 public:
  // The largest level file read: a level is a few KB; anything bigger is not one of ours.
  static constexpr size_t kMaxLevelBytes = 64 * 1024;

  explicit PosixFiles(gv::FileCalls& calls = gv::FileCalls::System()) : calls_(calls) {}

  // Only a regular file (after links) of at most kMaxLevelBytes is read, and never in a way that
  // waits: a FIFO, a device, a folder or a huge file is refused with its reason.
  std::optional<std::string> Read(const std::string& path, std::string& error) override;
  // The bytes go to a new file beside the real file (the target of a link: the link stays and the
  // file it names gets the level), which is then renamed over it: the old level stays whole until
  // the new one is. The old file's permissions are kept (a new one gets the usual ones for the
  // user's umask). A file the user may not write, or one that is no regular file, is refused and
  // left as it was.
  bool Write(const std::string& path, const std::string& bytes, std::string& error) override;
  bool Exists(const std::string& path) override;

 private:
  gv::FileCalls& calls_;
};

}  // namespace gvedit
