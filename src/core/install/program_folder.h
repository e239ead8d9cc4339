#pragma once

#include <string>

namespace korvan {

// The folder of the running program (from /proc/self/exe) with a final
// '/'; empty when it cannot be read.
std::string ProgramFolder();

}  // namespace korvan
