#pragma once

#include "install/installation.h"
#include "platform.h"

namespace korvan {

// Starts the display server hidden, in the browser folder, on the
// installation's port and serving its sessions folder. The workbench's own
// current folder does not change: runs of a project never saved keep their
// log and capture file where they were. The result of the start is ignored
// and nothing is shown; a server already running is left alone.
void RestartServer(Platform& platform, const Installation& installation);

}  // namespace korvan
