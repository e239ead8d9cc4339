#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace korvan::cli {

// Runs korvan-cli with these arguments; returns the exit status.
int Main(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

}  // namespace korvan::cli
