#pragma once
// Form values as text, for korvan-cli: setting a field from KEY=VALUE and
// describing the fields.

#include <optional>
#include <string>

#include "commands/form.h"

namespace korvan {

class CKorvanProject;

// "source", "genome", "input", "output", "integer", "real", "check",
// "radio", "items", "text".
std::string FieldKindName(FieldKind kind);

// Sets the field from text: numbers in decimal, a check as 0 or 1, a radio
// choice by its text or index, a genome by its name, a source pair as
// @NAME for a project item or a path for an external file, an item list as
// @NAME,@NAME, a text of several lines with \n between its lines. The
// reason when the text does not fit the field.
std::optional<std::string> SetFieldFromText(Field& field, const std::string& text);

// One line describing a field: key, kind and default separated by tabs,
// then the choices joined by "|" where there are any.
std::string DescribeField(const Field& field);

}  // namespace korvan
