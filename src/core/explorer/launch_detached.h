#pragma once
// Starting a desktop program on a file and leaving it to the person: it runs
// in its own session, is never waited for, and is started directly with its
// arguments, never through a shell.

#include <string>
#include <vector>

namespace korvan {

// Starts the program with the arguments (each passed as one argument, byte
// for byte) in the current folder. A program name without '/' is looked up
// in PATH. False when it could not be started.
bool LaunchDetached(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace korvan
