#pragma once
// Starting one program directly (no shell) and waiting for it. Start and
// wait are separate so that a caller can watch a running process between
// the two (live output, cancel) without touching how it is started.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace korvan {

// Status of a program that could not be started, as shells report it.
inline constexpr int kCannotStartStatus = 127;

struct ProcessRequest {
  // arguments[0] is the program as written; a name without '/' is searched
  // on PATH, any other path is taken relative to the current folder.
  std::vector<std::string> arguments;
  // Working folder of the child; empty: the parent's current folder.
  std::string folder;
  // File that receives the child's standard output and standard error,
  // interleaved as written, so a tool's complaint lands beside what it
  // printed; empty: both inherited.
  std::string stdoutPath;
  // Without such a file, the child's standard output goes to the parent's
  // standard error: for a parent whose standard output holds a document.
  bool stdoutToStderr = false;
  // Starts the child as the leader of a process group of its own, so that
  // it can be ended together with the programs it starts.
  bool ownProcessGroup = false;
};

struct StartedProcess {
  pid_t pid = -1;
  // Empty when the program runs; else a sentence naming the program.
  std::string error;
};

StartedProcess StartProcess(const ProcessRequest& request);

// Waits for the process to end: its exit status, or 128 plus the signal
// number for a process ended by a signal.
int WaitForExit(pid_t pid);
// The same without waiting: nothing while the process still runs.
std::optional<int> ExitStatusIfEnded(pid_t pid);

struct ProcessOutcome {
  int status = kCannotStartStatus;
  std::string startError;  // as StartedProcess::error
};

// StartProcess and WaitForExit in one step.
ProcessOutcome RunProcess(const ProcessRequest& request);

}  // namespace korvan
