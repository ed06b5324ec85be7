// The nuking itself, apart from the dialog: deleting the game's records file.
#pragma once

#include <string>

#include "platform/FileLayer.h"

namespace nuke {

// The records file, relative to the game folder Nuke must be started in.
inline constexpr const char* kRecordsFile = "sound/computer/null.wav";
// The game's records lock: a game busy with its records is let finish first.
inline constexpr const char* kRecordsLock = "sound/computer/null.lock";

struct NukeResult {
  enum Outcome {
    Deleted,     // the records are gone
    NotFound,    // there was no records file to delete (a directory in its place is none either)
    NotDeleted,  // it is there, but was not deleted: `file` and `reason` say why (the deletion
                 // failed, or the lock cannot be taken: a directory or a named pipe at its name)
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
