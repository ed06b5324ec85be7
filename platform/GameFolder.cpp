// The game folder rule, and filling the player's own folder from the shipped one.
#include "platform/GameFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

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

// Where an absolute path leads, whether it exists or not: every link on the way is followed (one
// that leads nowhere too), and whatever does not exist yet is taken as it is named. Empty when the
// links go round in a loop or cannot be read.
fs::path WhereItLeads(const fs::path& path) {
  std::vector<fs::path> rest;  // the parts still to walk, the next one last
  for (const fs::path& part : path.relative_path()) rest.insert(rest.begin(), part);
  fs::path done = "/";
  int hops = 0;
  std::error_code ec;
  while (!rest.empty()) {
    const fs::path part = rest.back();
    rest.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      done = done.parent_path();
      continue;
    }
    const fs::path next = done / part;
    if (!fs::is_symlink(fs::symlink_status(next, ec))) {
      done = next;
      continue;
    }
    if (++hops > 40) return {};
    const fs::path to = fs::read_symlink(next, ec);
    if (ec) return {};
    if (to.is_absolute()) done = "/";
    std::vector<fs::path> parts;
    for (const fs::path& p : to.relative_path()) parts.push_back(p);
    rest.insert(rest.end(), parts.rbegin(), parts.rend());
  }
  return done;
}

bool Within(const fs::path& inner, const fs::path& outer) {
  const std::string in = inner.string(), out = outer.string();
  return in == out || (in.size() > out.size() && in.compare(0, out.size(), out) == 0 &&
                       (out.back() == '/' || in[out.size()] == '/'));
}

// The player's folder (or its records folder) must be the player's own: never the installed
// shipped folder or a place in it, whatever link leads there (a folder not made yet is judged by
// where it would be made), and a folder the player may write. Empty, or why not.
std::string RefusedFolder(const fs::path& dir, const fs::path& shipped, FileCalls& calls) {
  std::error_code ec;
  const fs::path real = WhereItLeads(fs::absolute(dir, ec));
  if (real.empty())
    return Describe("Cannot read the game folder", dir,
                    std::make_error_code(std::errc::too_many_symbolic_link_levels));
  if (!shipped.empty() && Within(real, shipped))
    return "The game folder " + dir.string() + " leads into the installed game folder " +
           shipped.string() +
           ": the records and the news would be written into the installed game. Remove the "
           "link " +
           dir.string() +
           " (a fresh folder is made at the next start), or name a game folder with "
           "--folder.";
  if (!fs::exists(real, ec)) return "";
  if (calls.Access(real.string(), W_OK) != 0)
    return "The game folder " + dir.string() + " cannot be written by you (" +
           std::strerror(errno) +
           "): the records and the news are kept there. Make it yours again (or remove it), or "
           "name a game folder with --folder.";
  return "";
}

// A sound link the game made is absolute and names the same sound in a shipped folder:
// ".../sound/mk/fatality.wav" for sound/mk/fatality.wav.
bool IsShippedSoundLink(const fs::path& link, const fs::path& relative) {
  std::error_code ec;
  const fs::path to = fs::read_symlink(link, ec);
  if (ec || !to.is_absolute()) return false;
  const std::string text = to.generic_string();
  std::string end = "/";
  end += relative.generic_string();
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Points the link at `to` in one step: a new link beside it, renamed over it.
void Repoint(const fs::path& link, const fs::path& to, std::error_code& ec) {
  const fs::path temp = link.parent_path() / (".gv-" + link.filename().string());
  fs::remove(temp, ec);
  fs::create_symlink(to, temp, ec);
  if (ec) return;
  fs::rename(temp, link, ec);
  if (ec) fs::remove(temp);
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

namespace {

// $VARIABLE/gorlids when it is absolute, else HOME/below/gorlids. Always an absolute path: a
// relative folder would depend on where the program was started (and the programs change into
// the game folder), so a relative HOME gives way to the account's own home folder.
std::string UserFolder(const char* variable, const char* below) {
  const char* set = std::getenv(variable);
  if (set && *set == '/') return (fs::path(set) / "gorlids").lexically_normal().string();
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') {
    const struct passwd* user = getpwuid(getuid());
    home = user && user->pw_dir && *user->pw_dir == '/' ? user->pw_dir : nullptr;
  }
  if (home) return (fs::path(home) / below / "gorlids").lexically_normal().string();
  return "";
}

}  // namespace

std::string PlayerFolder() { return UserFolder("XDG_DATA_HOME", ".local/share"); }

std::string SettingsFolder() { return UserFolder("XDG_CONFIG_HOME", ".config"); }

std::string FillPlayerFolder(const std::string& shipped, const std::string& player) {
  std::error_code ec;
  const fs::path from = fs::canonical(shipped, ec);
  if (ec) return Describe("Cannot read the game folder", shipped, ec);
  // Never a copy of the shipped folder inside itself: it would copy itself without end.
  if (const fs::path to = WhereItLeads(fs::absolute(player, ec)); to.empty() || Within(to, from))
    return "The game folder " + player + " lies in the game folder " + shipped +
           " it would be made from. Set XDG_DATA_HOME to a folder of your own, or name a game "
           "folder with --folder.";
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
    if (fs::exists(fs::symlink_status(target, ec))) {
      // A sound link of ours whose shipped folder has gone (removed, moved, installed elsewhere)
      // is pointed at the shipped folder of now; a link that still leads somewhere, and whatever
      // the player put there, stays.
      if (sound && fs::is_symlink(fs::symlink_status(target, ec)) && !fs::exists(target, ec) &&
          IsShippedSoundLink(target, relative)) {
        Repoint(target, it->path(), ec);
        if (ec) return Describe("Cannot repair the sound link", target, ec);
      }
      ec.clear();
      continue;
    }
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

std::string InstalledFolder(const std::string& executable) {
  const std::string shipped = ShippedFolder(executable);
  if (shipped.empty()) return "";
  // A build folder is laid out like an install, its shipped folder the source's data/, which is
  // where the game plays from a checkout.
  std::error_code ec;
  const fs::path exe = fs::weakly_canonical(fs::path(executable), ec);
  if (fs::exists(exe.parent_path().parent_path() / "CMakeCache.txt", ec)) return "";
  return shipped;
}

bool InsideInstalledFolder(const std::string& dir, const std::string& installed) {
  if (dir.empty() || installed.empty()) return false;
  std::error_code ec;
  const fs::path real = WhereItLeads(fs::absolute(dir, ec));
  const fs::path shipped = fs::canonical(installed, ec);
  return !real.empty() && !ec && Within(real, shipped);
}

namespace {

// The folder named with --folder, or why it cannot be one.
GameFolderChoice NamedFolder(const std::string& named, const std::string& installed) {
  if (InsideInstalledFolder(named, installed))
    return {"", "The folder " + named + " is the installed game folder " + installed +
                    " or lies in it: the records and the news would be written into the "
                    "installed game. Name a folder of your own with --folder, or start without "
                    "it to play in your own game folder."};
  if (IsGameFolder(named)) return {named, ""};
  return {"", "The folder " + named + " is not a game folder: it needs levels/ and sound/."};
}

}  // namespace

GameFolderChoice ChooseGameFolder(const std::string& named, const std::string& current,
                                  const std::string& executable, FileCalls& calls) {
  const std::string installed = InstalledFolder(executable);
  if (!named.empty()) return NamedFolder(named, installed);
  // Started inside the installed game, the game plays in the player's folder as from anywhere else.
  if (IsGameFolder(current) && !InsideInstalledFolder(current, installed)) return {current, ""};
  const std::string shipped = ShippedFolder(executable);
  if (shipped.empty())
    return {"", "The game's own files (levels and sounds) were not found beside " + executable +
                    ". Reinstall the game, or name a game folder with --folder."};
  const std::string player = PlayerFolder();
  if (player.empty())
    return {"", "There is no home folder to keep the game in. Name a game folder with --folder."};
  std::error_code ec;
  const fs::path shippedReal = fs::canonical(shipped, ec);
  const fs::path records = fs::path(player) / "sound" / "computer";
  for (const fs::path& dir : {fs::path(player), records})
    if (std::string refused = RefusedFolder(dir, shippedReal, calls); !refused.empty())
      return {"", refused};
  const std::string error = FillPlayerFolder(shipped, player);
  if (!error.empty()) return {"", error};
  if (std::string refused = RefusedFolder(records, shippedReal, calls); !refused.empty())
    return {"", refused};
  return {player, ""};
}

GameFolderChoice FindGameFolder(const std::string& named, const std::string& current,
                                const std::string& executable) {
  const std::string installed = InstalledFolder(executable);
  if (!named.empty()) return NamedFolder(named, installed);
  if (IsGameFolder(current) && !InsideInstalledFolder(current, installed)) return {current, ""};
  const std::string player = PlayerFolder();
  if (IsGameFolder(player) && !InsideInstalledFolder(player, installed) &&
      !InsideInstalledFolder(player + "/sound/computer", installed))
    return {player, ""};
  return {"", ""};
}

}  // namespace gv
