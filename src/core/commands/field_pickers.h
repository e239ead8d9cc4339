#pragma once
// The "..." button of a path box: which picker it opens, where the picker
// starts and what the box holds afterwards. The window only shows the box.

#include <optional>
#include <string>

namespace korvan {

class CKorvanProject;
class Form;
struct Field;

// Where a file picker starts for the path in a box: the path itself (its
// folder, with its name filled in) when its folder exists; otherwise the
// box's file name in the fallback folder, or the fallback folder alone for
// an empty box.
std::string PickerStartPath(const std::string& boxPath, const std::string& fallbackFolder);

// Runs the field's picker for a box holding the text; the box's new text, or
// nothing when the picker was cancelled. A chosen file is remembered as the
// project's picker folder. A check box that spares the overwrite question is
// read from the form, so its value must be current.
std::optional<std::string> PickFieldPath(const Form& form, const Field& field,
                                         const std::string& boxText, CKorvanProject& project);

}  // namespace korvan
