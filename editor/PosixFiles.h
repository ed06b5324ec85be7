// Level files on this system's file system.
#pragma once

#include "editor/EditorServices.h"

namespace gvedit {

class PosixFiles final : public EditorFiles {
 public:
  std::optional<std::string> Read(const std::string& path, std::string& error) override;
  // The bytes go to a new temporary file in the target's folder, which is then renamed over the
  // target: the old level stays whole until the new one is. The new file keeps the old one's
  // permissions (a new one gets the usual ones for the user's umask).
  bool Write(const std::string& path, const std::string& bytes, std::string& error) override;
  bool Exists(const std::string& path) override;
};

}  // namespace gvedit
