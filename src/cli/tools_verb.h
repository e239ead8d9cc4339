#pragma once
// korvan-cli tools: which analysis tools the tool folder holds.

#include <iosfwd>
#include <string>

#include "runner/runner_settings.h"

namespace korvan::cli {

// One line a tool: its name, found / missing / not executable, and the
// commands that run it; then "runner<TAB>local|slurm<TAB>" and where tools
// run, what was found. 0 when every tool is found and the runner can run
// them, else 1.
int ToolsVerb(const std::string& toolFolder, const RunnerSettings& runner, std::ostream& out,
              bool json);

}  // namespace korvan::cli
