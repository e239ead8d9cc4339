/*
 * Lists the factories of the two alignment commands and builds the multi-file input box, keyed
 * "InputFile", that they share.
 */
#include "commands/sequencing/alignment_commands.h"

#include "commands/sequencing/sequencing_commands.h"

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
  field.picker.multiSeparator = ';';
  // No separator follows the last path, so two picks read "a.aln;b.aln".
  field.picker.separatorAfterLast = false;
  return field;
}

}  // namespace korvan
