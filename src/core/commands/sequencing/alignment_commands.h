#pragma once
// Alignment -> BAR and Shift Alignment, and what the two share: the box of
// files picked together.

#include <memory>
#include <string>

#include "commands/command.h"

namespace korvan {

std::unique_ptr<Command> MakeAlignmentToBarCommand();
std::unique_ptr<Command> MakeShiftAlignmentCommand();

// The box of several files, picked together and joined by ";".
Field FileListBox(std::string group, std::string filter);

}  // namespace korvan
