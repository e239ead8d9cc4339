/*
 * Runs a command line and, when it exits with code zero, adds the output to the project and opens
 * it as a table.
 */
#include "commands/command_steps.h"

#include "paths/paths.h"
#include "project/project.h"

namespace korvan {

void RunAndOpenTable(const CommandContext& context, const std::string& line,
                     const std::string& folder, TypeCode type, TableKind kind,
                     const std::string& outputPath) {
  // A nonzero exit returns before anything is added, so a failed tool leaves the project items
  // unchanged.
  if (context.project.RunCommand(line, folder, true) != 0) return;
  context.project.AddOutputItem(type, 1, FileNameOf(outputPath), outputPath);
  context.platform.openTable(outputPath, kind, context.project);
}

}  // namespace korvan
