#pragma once
// Running a program while a monitor watches it, with cancel.

#include <optional>
#include <string>

#include "runner/process_start.h"
#include "runner/run_monitor.h"

namespace korvan {

struct WatchedOutcome {
  ProcessOutcome process;
  bool cancelled = false;
};

// A tool that runs elsewhere through a local program standing in for it
// (srun for a Slurm job): where it runs, and how it is ended there.
class RemoteRun {
 public:
  virtual ~RemoteRun() = default;
  // Asked while the stand-in runs; a text when the place is newly known.
  virtual std::optional<std::string> NewPlace() = 0;
  // Ends the remote run; the stand-in then ends by itself.
  virtual void Cancel() = 0;
};

// Starts the program in a process group of its own, reports its captured
// output to the monitor while it runs, and ends the whole group (terminate,
// then kill) when the monitor asks to. With a remote run, cancel asks the
// remote side first and waits for the stand-in before ending the group.
WatchedOutcome RunWatched(ProcessRequest request, RunMonitor& monitor,
                          RemoteRun* remote = nullptr);

}  // namespace korvan
