#pragma once
// The blocks most dialogs share, so each command declares them in a line.

#include <string>

#include "commands/form.h"

namespace korvan {

// The source pair over the project's COD items.
Field CodSourcePair(std::string key, std::string group, std::string externalLabel,
                    Picker picker = {});
// The genome choice.
Field GenomeChoice(std::string group, std::string label = {});
// The output box with its save picker.
Field OutputBox(std::string key, std::string group, Picker picker = {});
// A box of free text.
Field TextBox(std::string key, std::string group, std::string text = {});
Field IntegerBox(std::string key, std::string label, int value, std::string unit = {});
Field CheckBox(std::string key, std::string label, bool checked);
Field RadioGroup(std::string key, std::string group, std::vector<std::string> options,
                 int selected = 0);

// A file picker with the filter and default extension.
Picker FilePicker(std::string filter, std::string defaultExt, bool mustExist);
// Picker of COD files: must exist when opening, ".cod" when saving.
Picker CodOpenPicker();
Picker CodSavePicker();

// A box for a real number.
Field RealBox(std::string key, std::string label, double value, std::string unit = {});

}  // namespace korvan
