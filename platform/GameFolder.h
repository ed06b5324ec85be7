// Which folder a program works in, decided once at start and the same rule for the game, the
// editor and Nuke: the folder named with --folder; else the current directory when it is a game
// folder; else the player's own folder under $XDG_DATA_HOME/gorlids, made from the shipped folder.
#pragma once

#include <string>

#include "platform/FileLayer.h"

namespace gv {

// A game folder holds the levels and the sounds.
bool IsGameFolder(const std::string& dir);

// Where the shipped, read-only game folder is for a program at `executable`: share/gorlids beside
// the binary folder of an install (whatever the prefix), or the folder the build was made from.
// Empty when there is none.
std::string ShippedFolder(const std::string& executable);

// The shipped folder when it is an installed one (not the source's data/ of a build folder, where
// the game plays from a checkout); empty otherwise. Nothing in it is ever a game folder.
std::string InstalledFolder(const std::string& executable);
// Whether `dir` is, or lies in, the installed folder `installed` (judged by where it leads, whether
// it exists or not). Never when `installed` is empty.
bool InsideInstalledFolder(const std::string& dir, const std::string& installed);

// The player's own folder: $XDG_DATA_HOME/gorlids (when absolute), or ~/.local/share/gorlids;
// always an absolute path (a relative HOME gives way to the account's home folder).
std::string PlayerFolder();
// The settings' folder by the same rule: $XDG_CONFIG_HOME/gorlids (when absolute), or
// ~/.config/gorlids; always an absolute path.
std::string SettingsFolder();

// Brings the player's folder up to date from the shipped one: folders made, levels and text files
// copied (the player may edit them), sounds linked to the shipped files. A file already there is
// never touched, so what the player changed stays; files a newer version ships are added. A sound
// link the game made whose shipped folder has gone (the game removed, moved or installed
// elsewhere) is pointed at `shipped` again; a link that still leads to a file is left. The
// records and the news are never shipped, so they are only ever written in the player's folder.
// Returns an empty string, or what went wrong.
std::string FillPlayerFolder(const std::string& shipped, const std::string& player);

struct GameFolderChoice {
  std::string folder;  // the folder to work in; empty when none could be found or made
  std::string error;   // why not, for the message box
};

// The rule above. `named` is the --folder value (empty when not given), `current` the current
// directory, `executable` the program's own path. The installed folder, and every folder in it, is
// never a game folder: named, it is refused; as the current directory it gives way to the
// player's folder. The player's folder is refused, with the reason, when it (or its records
// folder) leads into the installed shipped folder, whether it exists yet or not, or the player
// may not write it: the records and the news must never go into the installed game.
GameFolderChoice ChooseGameFolder(const std::string& named, const std::string& current,
                                  const std::string& executable,
                                  FileCalls& calls = FileCalls::System());

// The same rule for a program that only looks (Nuke): the player's folder is taken only when it
// is already there (and not in the installed folder), and is never made. No folder and no error
// when there is none.
GameFolderChoice FindGameFolder(const std::string& named, const std::string& current,
                                const std::string& executable);

}  // namespace gv
