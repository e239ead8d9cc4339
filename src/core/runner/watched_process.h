#pragma once
// Running a program while a monitor watches it, with cancel.

#include "runner/process_start.h"
#include "runner/run_monitor.h"

namespace korvan {

struct WatchedOutcome {
  ProcessOutcome process;
  bool cancelled = false;
};

// Starts the program in a process group of its own, reports its captured
// output to the monitor while it runs, and ends the whole group (terminate,
// then kill) when the monitor asks to.
WatchedOutcome RunWatched(ProcessRequest request, RunMonitor& monitor);

}  // namespace korvan
