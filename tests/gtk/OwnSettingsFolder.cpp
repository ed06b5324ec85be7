// The game's windows under test keep their settings (fullscreen switched by F11, say) in a folder
// of this run's own, made before anything asks GLib for the user's configuration folder, and gone
// when the run ends: never in the user's own.
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const bool kOwnSettingsFolder = [] {
  gchar* folder = g_dir_make_tmp("gv-gtk-tests-XXXXXX", nullptr);
  if (!folder) return false;
  static std::string made = folder;
  g_free(folder);
  g_setenv("XDG_CONFIG_HOME", made.c_str(), TRUE);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  });
  return true;
}();

}  // namespace
