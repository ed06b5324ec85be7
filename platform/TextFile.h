// Windows text files: what the game reads and writes on disk is CR LF text.
#pragma once

#include <optional>
#include <string>

namespace gv {

// Turns a game path with backslashes ("sound\\computer\\null.wav") into a path of this system
// ("sound/computer/null.wav"). Doubled separators are kept, they do no harm.
std::string NativePath(const std::string& gamePath);

// Text-mode decoding of raw file bytes: CR LF becomes "\n" and byte 26 ends the data.
// A lone CR is kept.
std::string DecodeText(const std::string& bytes);
// Text-mode encoding: every "\n" becomes CR LF.
std::string EncodeText(const std::string& text);

// Reads a whole text file (already decoded). Nothing when it cannot be opened; never creates it.
std::optional<std::string> ReadTextFile(const std::string& path);
// Writes a whole text file, encoded. With `atomic`, the data goes to a file beside it first and is
// renamed into place, so a crash or a full disk never leaves a half-written file. Returns false on
// any failure (the old file is then untouched when atomic).
bool WriteTextFile(const std::string& path, const std::string& text, bool atomic = false);

// Raw byte access, for the few files that are not text.
std::optional<std::string> ReadBinaryFile(const std::string& path);
bool WriteBinaryFile(const std::string& path, const std::string& bytes, bool atomic = false);

bool FileExists(const std::string& path);
bool DeleteFile(const std::string& path);

// How a read of a file the player names (a level, a level sequence) went.
enum class LimitedRead {
  Ok,
  NotFound,    // nothing at the name (or a link that leads nowhere)
  TooLarge,    // more than the caller's cap
  Unreadable,  // something is there that cannot be read: a folder, a FIFO, a device, a socket,
               // a file the user may not read
};
// Reads a whole text file (decoded) of at most `maxBytes` bytes on disk. Only a regular file is
// read, and finding out what is there never blocks (the type is checked before opening, and again
// on the file opened without waiting). When it cannot be read, `reason` (if given) gets why, in
// the system's words ("Not a regular file", "Is a directory", "Permission denied").
LimitedRead ReadRegularTextFile(const std::string& path, size_t maxBytes, std::string& text,
                                std::string* reason = nullptr);

}  // namespace gv
