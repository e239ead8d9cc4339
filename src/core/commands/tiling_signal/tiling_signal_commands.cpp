/*
 * Gathers the three tiling-signal command factories and builds two form pieces they share: a
 * source pair that offers the project's text tables or an external file, and a save picker for
 * tab-delimited text.
 */
#include "commands/tiling_signal/tiling_signal_commands.h"

#include "project/project.h"

namespace korvan {

std::vector<CommandFactory> TilingSignalCommandFactories() {
  return {MakeRegionSignalCommand, MakeTxtImportCommand, MakeQuantileTxtCommand};
}

Field TxtSourcePair(std::string key, std::string group, std::string filter) {
  Field field;
  field.kind = FieldKind::SourcePair;
  field.key = std::move(key);
  field.group = std::move(group);
  field.options = {"From the current project", "Or, from external files"};
  field.query = &CKorvanProject::TextTables;
  field.picker.filter = std::move(filter);
  // The open picker accepts only a file that already exists, since the source is read and not
  // written.
  field.picker.mustExist = true;
  return field;
}

Picker TxtSavePicker() {
  Picker picker;
  picker.filter = "Tab-delimited Text File (*.txt)|*.txt|All Files (*.*)|*.*||";
  picker.defaultExt = "txt";
  return picker;
}

}  // namespace korvan
