// Settings in a key file: missing or broken means the fallbacks, and a broken file is left as it
// is.
#include "platform/gtk/KeyFileSettings.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <functional>

namespace gv::gtk {
namespace {

// The file's contents; null when it cannot be read or is not a key file. `missing` tells the two
// apart: only a file that is not there may be made from nothing.
GKeyFile* Load(const std::string& path, bool* missing) {
  GKeyFile* file = g_key_file_new();
  GError* error = nullptr;
  const GKeyFileFlags flags =
      static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
  if (g_key_file_load_from_file(file, path.c_str(), flags, &error)) return file;
  if (missing) *missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
  g_error_free(error);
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
  // Written beside the old file and renamed over it.
  g_key_file_save_to_file(file, path.c_str(), nullptr);
  g_key_file_free(file);
}

}  // namespace

std::string KeyFileSettings::DefaultPath() {
  gchar* path = g_build_filename(g_get_user_config_dir(), "gorlids", "gorlids.ini", nullptr);
  std::string out = path;
  g_free(path);
  return out;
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
