#pragma once
// korvan-cli tools: which analysis tools the tool folder holds.

#include <iosfwd>
#include <string>

namespace korvan::cli {

// One line a tool: its name, found / missing / not executable, and the
// commands that run it. 0 when every tool is found, else 1.
int ToolsVerb(const std::string& toolFolder, std::ostream& out, bool json);

}  // namespace korvan::cli
