// The per-user settings in a GLib key file, ~/.config/gorlids/gorlids.ini (under the user's
// configuration folder, XDG_CONFIG_HOME). Every read looks at the file afresh; every write keeps
// the rest of the file (other values, comments) and replaces the file in one step. The file is
// read and replaced through the file layer: a FIFO or a device at its name never makes the game
// wait, and a link there is replaced, its target never written.
#pragma once

#include <string>

#include "platform/UserSettings.h"

namespace gv::gtk {

class KeyFileSettings final : public UserSettings {
 public:
  explicit KeyFileSettings(std::string path) : path_(std::move(path)) {}
  // gorlids/gorlids.ini in the user's configuration folder.
  static std::string DefaultPath();

  std::string GetString(const std::string& group, const std::string& key,
                        const std::string& fallback) override;
  int GetInt(const std::string& group, const std::string& key, int fallback) override;
  void WriteString(const std::string& group, const std::string& key,
                   const std::string& value) override;
  void WriteInt(const std::string& group, const std::string& key, int value) override;

  const std::string& Path() const { return path_; }

  // Whether the file can be read as settings now. An unreadable one (a line that is no setting,
  // more than 1 MB, a folder at its name, no right to read it) is never written over: every
  // change is then not kept, and `why` says what is wrong with it.
  enum class State { Fine, Missing, Unreadable };
  State Check(std::string* why = nullptr) const;
  // Moves an unreadable file aside, beside it as "gorlids.ini.unreadable" (".unreadable-2"...
  // when that name is taken), so that the next change starts a fresh file. The name it now has;
  // empty when it could not be moved (or was readable after all).
  std::string SetAside();

 private:
  std::string path_;
};

}  // namespace gv::gtk
