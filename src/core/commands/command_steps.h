#pragma once
// The last step most analysis commands share.

#include <string>

#include "commands/command.h"
#include "platform.h"
#include "project/item_types.h"

namespace korvan {

// Runs the line with its output captured; when the tool succeeds, adds the
// output as a removable item named by its file name and opens it as a table.
void RunAndOpenTable(const CommandContext& context, const std::string& line,
                     const std::string& folder, TypeCode type, TableKind kind,
                     const std::string& outputPath);

}  // namespace korvan
