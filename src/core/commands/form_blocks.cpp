/*
 * Factory functions that build commonly used Field and Picker values, each setting the kind, key
 * and group or label, plus an initial value. Commands pass the results to Form::Add and may adjust
 * the returned field afterward, for example by setting its group.
 */
#include "commands/form_blocks.h"

#include "project/item_types.h"
#include "project/project.h"

namespace korvan {

Field CodSourcePair(std::string key, std::string group, std::string externalLabel,
                    Picker picker) {
  Field field;
  field.kind = FieldKind::SourcePair;
  field.key = std::move(key);
  field.group = std::move(group);
  // The two option strings are the radio labels for the two sides. Number stays 0, so the project
  // side is chosen at first.
  field.options = {"From the current project", std::move(externalLabel)};
  // The list offers the items that CKorvanProject::RegionsCOD returns.
  field.query = &CKorvanProject::RegionsCOD;
  field.picker = std::move(picker);
  return field;
}

Field GenomeChoice(std::string group, std::string label) {
  Field field;
  field.kind = FieldKind::Genome;
  // The key is fixed, so Form::Find reaches only the first genome choice in a form, and commands
  // read it as form["Genome"].
  field.key = "Genome";
  field.group = std::move(group);
  field.label = std::move(label);
  return field;
}

Field OutputBox(std::string key, std::string group, Picker picker) {
  Field field;
  field.kind = FieldKind::OutputPath;
  field.key = std::move(key);
  field.group = std::move(group);
  field.picker = std::move(picker);
  return field;
}

Field TextBox(std::string key, std::string group, std::string text) {
  Field field;
  field.kind = FieldKind::Text;
  field.key = std::move(key);
  field.group = std::move(group);
  field.text = std::move(text);
  return field;
}

Field IntegerBox(std::string key, std::string label, int value, std::string unit) {
  Field field;
  field.kind = FieldKind::Integer;
  field.key = std::move(key);
  field.label = std::move(label);
  // No minimum or maximum is set, so the box accepts the full int range.
  field.number = value;
  field.unit = std::move(unit);
  return field;
}

Field CheckBox(std::string key, std::string label, bool checked) {
  Field field;
  field.kind = FieldKind::Check;
  field.key = std::move(key);
  field.label = std::move(label);
  // The flag is stored as number 0 or 1, the form that Check fields and SetFieldFromText use.
  field.number = checked ? 1 : 0;
  return field;
}

Field RadioGroup(std::string key, std::string group, std::vector<std::string> options,
                 int selected) {
  Field field;
  field.kind = FieldKind::Radio;
  field.key = std::move(key);
  field.group = std::move(group);
  field.options = std::move(options);
  field.number = selected;
  return field;
}

Picker FilePicker(std::string filter, std::string defaultExt, bool mustExist) {
  Picker picker;
  picker.filter = std::move(filter);
  picker.defaultExt = std::move(defaultExt);
  picker.mustExist = mustExist;
  return picker;
}

// COD open pickers require an existing file and have no default extension, while COD save pickers
// add "cod" and do not require the file to exist.
Picker CodOpenPicker() { return FilePicker(FileFilterOf(types::COD), {}, true); }
Picker CodSavePicker() { return FilePicker(FileFilterOf(types::COD), "cod", false); }

Field RealBox(std::string key, std::string label, double value, std::string unit) {
  Field field;
  field.kind = FieldKind::Real;
  field.key = std::move(key);
  field.label = std::move(label);
  // A real value goes into the field's real member; number stays 0.
  field.real = value;
  field.unit = std::move(unit);
  return field;
}

}  // namespace korvan
