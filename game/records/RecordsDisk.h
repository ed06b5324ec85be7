// The file calls the records make go through the file layer's small interface: the game uses the
// system's own, and the tests hand in a disk that fails where they want it to (a full disk, a read
// error), which no permission trick could do for a test running as root.
#pragma once

#include "platform/FileLayer.h"

namespace gv {

using RecordsDisk = FileCalls;

}  // namespace gv
