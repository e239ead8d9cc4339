#include "commands/sequencing/alignment_commands.h"

#include "commands/sequencing/sequencing_commands.h"
#include "paths/paths.h"

namespace korvan {

std::vector<CommandFactory> AlignmentCommandFactories() {
  return {MakeAlignmentToBarCommand, MakeShiftAlignmentCommand};
}

Field FileListBox(std::string group, std::string filter) {
  Field field;
  field.kind = FieldKind::InputPath;
  field.key = "InputFile";
  field.group = std::move(group);
  field.picker.filter = std::move(filter);
  field.picker.mustExist = true;
  field.picker.multi = true;
  field.picker.multiSeparator = ";";
  field.picker.separatorAfterLast = false;
  return field;
}

std::string QuotedArgument(std::string_view path) {
  // The tools read their arguments by the rules the runner splits with: a
  // run of backslashes is literal unless a quote follows it.
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : path) {
    if (c == '"') quoted.append(backslashes + 1, '\\');
    backslashes = c == '\\' ? backslashes + 1 : 0;
    quoted += c;
  }
  quoted.append(backslashes, '\\');
  quoted += '"';
  return quoted;
}

std::string PathArgument(std::string_view path) {
  if (path.find('"') != std::string_view::npos) return QuotedArgument(path);
  return QuotePath(path);
}

}  // namespace korvan
