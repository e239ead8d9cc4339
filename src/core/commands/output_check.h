#pragma once
// A command's run as one step: what it adds to the project and what it opens
// wait until it has ended, and join only when every file they name is there.

#include <string>
#include <vector>

#include "commands/command.h"

namespace korvan {

inline constexpr const char* kOutputsMissing =
    "The command reported success, but these files it should have made are missing:";

// "The command reported success, ..." and the files, one a line.
std::string OutputsMissingText(const std::vector<std::string>& files);

// Runs Execute with the project holding its outputs and the tables, files
// and addresses it opens held as well. Then, when a file they need is
// missing, the run fails with an error naming every such file and nothing
// of it joins the project or opens; otherwise the items join and then what
// it opens opens, each in the order the command asked.
void ExecuteCheckingOutputs(Command& command, const CommandContext& context);

}  // namespace korvan
