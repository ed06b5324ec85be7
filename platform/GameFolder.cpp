// The game folder rule, and filling the player's own folder from the shipped one.
#include "platform/GameFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace gv {
namespace fs = std::filesystem;
namespace {

// The records and their working copy live among the sounds, under sound names; they belong to the
// player and are never taken from the shipped folder.
bool IsRecordsFile(const fs::path& relative) {
  const std::string name = relative.generic_string();
  return name.rfind("sound/computer/null", 0) == 0;
}

std::string Describe(const std::string& what, const fs::path& path, const std::error_code& ec) {
  return what + " " + path.string() + ": " + ec.message();
}

}  // namespace

bool IsGameFolder(const std::string& dir) {
  std::error_code ec;
  return !dir.empty() && fs::is_directory(fs::path(dir) / "levels", ec) &&
         fs::is_directory(fs::path(dir) / "sound", ec);
}

std::string ShippedFolder(const std::string& executable) {
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(fs::path(executable), ec);
  if (ec || exe.empty()) return "";
  const fs::path shipped = exe.parent_path().parent_path() / "share" / "gorlids";
  return IsGameFolder(shipped.string()) ? shipped.string() : "";
}

std::string PlayerFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return (fs::path(data) / "gorlids").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "gorlids").string();
  return "";
}

std::string FillPlayerFolder(const std::string& shipped, const std::string& player) {
  std::error_code ec;
  const fs::path from = fs::canonical(shipped, ec);
  if (ec) return Describe("Cannot read the game folder", shipped, ec);
  fs::create_directories(player, ec);
  if (ec) return Describe("Cannot make the game folder", player, ec);
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path relative = fs::relative(it->path(), from, ec);
    if (ec) break;
    const fs::path target = fs::path(player) / relative;
    const std::string top = relative.begin()->string();
    if (it->is_directory(ec)) {
      if (top == "levels" || top == "sound")
        fs::create_directories(target, ec);
      else
        it.disable_recursion_pending();
      if (ec) return Describe("Cannot make the folder", target, ec);
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    const bool level = top == "levels";
    const bool text = relative.parent_path().empty() && relative.extension() == ".txt";
    const bool sound = top == "sound" && relative.extension() == ".wav" && !IsRecordsFile(relative);
    if (!level && !text && !sound) continue;
    if (fs::exists(fs::symlink_status(target, ec))) continue;  // the player's own, or already there
    if (sound)
      fs::create_symlink(it->path(), target, ec);
    else
      fs::copy_file(it->path(), target, fs::copy_options::skip_existing, ec);
    if (ec) return Describe("Cannot copy", target, ec);
    if (!sound) {
      // Shipped files are read-only; the player's copies are the player's to edit.
      fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                      ec);
      ec.clear();
    }
  }
  if (ec) return Describe("Cannot read the game folder", shipped, ec);
  return "";
}

GameFolderChoice ChooseGameFolder(const std::string& named, const std::string& current,
                                  const std::string& executable) {
  if (!named.empty()) {
    if (IsGameFolder(named)) return {named, ""};
    return {"", "The folder " + named + " is not a game folder: it needs levels/ and sound/."};
  }
  if (IsGameFolder(current)) return {current, ""};
  const std::string shipped = ShippedFolder(executable);
  if (shipped.empty())
    return {"", "The game's own files (levels and sounds) were not found beside " + executable +
                    ". Reinstall the game, or name a game folder with --folder."};
  const std::string player = PlayerFolder();
  if (player.empty())
    return {"", "There is no home folder to keep the game in. Name a game folder with --folder."};
  const std::string error = FillPlayerFolder(shipped, player);
  if (!error.empty()) return {"", error};
  return {player, ""};
}

GameFolderChoice FindGameFolder(const std::string& named, const std::string& current) {
  if (!named.empty()) return ChooseGameFolder(named, current, "");
  if (IsGameFolder(current)) return {current, ""};
  const std::string player = PlayerFolder();
  if (IsGameFolder(player)) return {player, ""};
  return {"", ""};
}

}  // namespace gv
