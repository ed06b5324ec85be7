// The nuking itself, apart from the dialog: deleting the game's records file.
#pragma once

#include <string>

#include "platform/FileLayer.h"

namespace nuke {

// The records file, relative to the game folder Nuke must be started in.
inline constexpr const char* kRecordsFile = "sound/computer/null.wav";
// The game's records lock: a game busy with its records is let finish first.
inline constexpr const char* kRecordsLock = "sound/computer/null.lock";

// Why a busy lock stopped the nuking.
inline constexpr const char* kBusyReason = "another game is using the records";

struct NukeResult {
  enum Outcome {
    Deleted,     // the records are gone
    NotFound,    // there was no records file to delete: nothing at all stands at its name
    Unreadable,  // something stands there that cannot be read as records (a folder, a named
                 // pipe, a file locked out): `file` and `reason` say why; it is left
    NotDeleted,  // it is there, but was not deleted: `file` and `reason` say why (the deletion
                 // failed, or the lock cannot be taken: a directory or a named pipe at its name)
    Busy,        // another game held the records' lock all the while Nuke waited: left as they are
  } outcome;
  int error = 0;            // the system's error number, when there is one
  std::string file = {};    // the file that stopped it
  std::string reason = {};  // why
};

// Deletes the records file under `folder` ("" for the working directory), through the file layer
// (`calls` are the system's; the tests hand in calls that fail).
NukeResult NukeRecords(const std::string& folder = {},
                       gv::FileCalls& calls = gv::FileCalls::System());

}  // namespace nuke
