#pragma once
// Asking a helper program a question (squeue, scancel, sinfo): run it
// directly, wait a bounded time, and read what it printed.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace korvan {

struct ProgramAnswer {
  int status = 0;
  std::string output;  // standard output and error together
};

// Nothing when the program cannot be started or has not ended within the
// patience (it is killed then): a cluster controller that does not answer
// must not hold up the window.
std::optional<ProgramAnswer> AskProgram(const std::vector<std::string>& arguments,
                                        std::chrono::milliseconds patience);

// Whether a program name without '/' is an executable file in PATH.
bool FoundOnPath(const std::string& program);

}  // namespace korvan
