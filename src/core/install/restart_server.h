#pragma once

#include "install/installation.h"
#include "platform.h"

namespace korvan {

// Makes the browser folder the current folder (a failure is ignored) and
// starts the display server there, hidden. The result of the start is
// ignored and nothing is shown; a server already running is left alone.
void RestartServer(Platform& platform, const Installation& installation);

}  // namespace korvan
