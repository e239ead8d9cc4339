#pragma once
// Starting a long-lived helper program (the display server) that outlives
// nothing of ours: it runs in its own session, its standard streams go to
// /dev/null, and it is never waited for.

#include <string>
#include <vector>

namespace korvan {

// Starts the program with the arguments in the folder, or in the current
// folder when the folder is empty; the workbench's own current folder stays
// as it is. False when it could not be started; the program's later exit is
// not reported.
bool LaunchHidden(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder);

// Starts a desktop program on files and leaves it to the person, the same
// way: each argument is passed byte for byte, never through a shell. A
// program name without '/' is looked up in PATH; an empty folder keeps the
// current one.
bool LaunchDetached(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& folder = {});

}  // namespace korvan
