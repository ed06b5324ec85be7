// Settings in a key file: missing or broken means the fallbacks, and a broken file is left as it
// is.
#include "platform/gtk/KeyFileSettings.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <stdio.h>

#include <cerrno>
#include <functional>

#include "platform/FileLayer.h"
#include "platform/GameFolder.h"

namespace gv::gtk {
namespace {

// The largest settings file read: ours holds a few lines.
constexpr size_t kMaxSettingsBytes = 1024 * 1024;

// The file's contents; null when it cannot be read or is not a key file. `missing` tells the two
// apart: only a file that is not there may be made from nothing. Something that is no regular
// file at the name (a FIFO, a device) is never waited on and counts as missing, so that the next
// write puts a settings file in its place; a regular file that cannot be read or parsed is left
// as it is.
GKeyFile* Load(const std::string& path, bool* missing, std::string* why = nullptr) {
  const FileRead read = ReadFileCapped(path, kMaxSettingsBytes);
  if (missing)
    *missing = read.outcome == ReadOutcome::Missing ||
               (read.outcome == ReadOutcome::NotRegular && read.error != EISDIR);
  if (!read.Ok()) {
    if (why)
      *why = read.outcome == ReadOutcome::TooLarge ? "it is larger than 1 MB" : read.Reason();
    return nullptr;
  }
  GKeyFile* file = g_key_file_new();
  const GKeyFileFlags flags =
      static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
  GError* error = nullptr;
  if (g_key_file_load_from_data(file, read.bytes.data(), read.bytes.size(), flags, &error))
    return file;
  if (why) *why = error && error->message ? error->message : "it is no settings file";
  if (error) g_error_free(error);
  if (missing) *missing = false;
  g_key_file_free(file);
  return nullptr;
}

void Change(const std::string& path, const std::function<void(GKeyFile*)>& change) {
  bool missing = false;
  GKeyFile* file = Load(path, &missing);
  if (!file) {
    if (!missing) return;
    file = g_key_file_new();
  }
  change(file);
  gchar* folder = g_path_get_dirname(path.c_str());
  g_mkdir_with_parents(folder, 0700);
  g_free(folder);
  // The file is the game's own: written beside the old one and renamed over whatever stands at
  // its name, never through a link.
  gsize length = 0;
  gchar* data = g_key_file_to_data(file, &length, nullptr);
  if (data) ReplaceOwned(path, std::string(data, length));
  g_free(data);
  g_key_file_free(file);
}

}  // namespace

KeyFileSettings::State KeyFileSettings::Check(std::string* why) const {
  bool missing = false;
  GKeyFile* file = Load(path_, &missing, why);
  if (file) {
    g_key_file_free(file);
    return State::Fine;
  }
  return missing ? State::Missing : State::Unreadable;
}

std::string KeyFileSettings::SetAside() {
  if (Check() != State::Unreadable) return {};
  for (int n = 1; n < 100; ++n) {
    const std::string aside = path_ + ".unreadable" + (n == 1 ? "" : "-" + std::to_string(n));
    // Never over another file: a name that is taken is passed by.
    if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
      return aside;
    if (errno != EEXIST) return {};
  }
  return {};
}

std::string KeyFileSettings::DefaultPath() {
  // Always absolute (a relative XDG_CONFIG_HOME is not taken), so the settings never land in the
  // game folder the program works in.
  const std::string folder = SettingsFolder();
  return folder.empty() ? std::string() : folder + "/gorlids.ini";
}

std::string KeyFileSettings::GetString(const std::string& group, const std::string& key,
                                       const std::string& fallback) {
  GKeyFile* file = Load(path_, nullptr);
  if (!file) return fallback;
  gchar* value = g_key_file_get_string(file, group.c_str(), key.c_str(), nullptr);
  std::string out = value ? value : fallback;
  g_free(value);
  g_key_file_free(file);
  return out;
}

int KeyFileSettings::GetInt(const std::string& group, const std::string& key, int fallback) {
  GKeyFile* file = Load(path_, nullptr);
  if (!file) return fallback;
  GError* error = nullptr;
  const int value = g_key_file_get_integer(file, group.c_str(), key.c_str(), &error);
  g_key_file_free(file);
  if (!error) return value;
  g_error_free(error);
  return fallback;
}

void KeyFileSettings::WriteString(const std::string& group, const std::string& key,
                                  const std::string& value) {
  Change(path_, [&](GKeyFile* file) {
    g_key_file_set_string(file, group.c_str(), key.c_str(), value.c_str());
  });
}

void KeyFileSettings::WriteInt(const std::string& group, const std::string& key, int value) {
  Change(path_,
         [&](GKeyFile* file) { g_key_file_set_integer(file, group.c_str(), key.c_str(), value); });
}

}  // namespace gv::gtk
