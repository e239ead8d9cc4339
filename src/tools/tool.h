#pragma once
// What a tool is to the multi-call program: its name (the link name the
// workbench runs), a one-line summary for --list, its command-line syntax,
// and the function that does the work.
//
// run() returns on success. It throws formats::FormatError for bad input or
// a failure (exit 1, the message names the file and line) and UsageError for
// a command line that parses but makes no sense (exit 2). Outputs go
// through OutputFile, so nothing is left in place when it throws.

#include <functional>
#include <string>

#include "options.h"

namespace korvan::tools {

struct Tool {
  std::string name;
  std::string summary;
  ToolSyntax syntax;
  std::function<void(const ParsedOptions&)> run;
};

// A message for the person: on standard output, which the workbench keeps.
void Say(const std::string& line);

}  // namespace korvan::tools
