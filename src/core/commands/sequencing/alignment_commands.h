#pragma once
// Alignment -> BAR and Shift Alignment, and what the two share: the box of
// files picked together and the quoting of the paths they name.

#include <memory>
#include <string>
#include <string_view>

#include "commands/command.h"

namespace korvan {

std::unique_ptr<Command> MakeAlignmentToBarCommand();
std::unique_ptr<Command> MakeShiftAlignmentCommand();

// The box of several files, picked together and joined by ";".
Field FileListBox(std::string group, std::string filter);

// The path as one quoted argument whatever it holds: a double quote in a
// file name is escaped rather than ending the argument, so no name can add
// options to a tool. A path without quotes or final backslashes gets just
// the two quotes around it.
std::string QuotedArgument(std::string_view path);

// QuotePath, but a path holding a double quote is quoted whole and escaped
// (QuotedArgument) so that it stays one argument.
std::string PathArgument(std::string_view path);

}  // namespace korvan
