/*
 * Holds a dialog's fields in a vector and finds them by key with a linear search. The const
 * lookups delegate to the non-const ones. IsEnabled reads the governing check box and radio group
 * from the same form. Derived values sit in a small list of key/value pairs. The free functions
 * read a single field's value: its range check, its source path and its list of files.
 */
#include "commands/form.h"

#include <stdexcept>

#include "project/items.h"
#include "text/text.h"

namespace korvan {

std::string Field::DefaultText() const {
  switch (kind) {
    case FieldKind::Integer:
    case FieldKind::Check:
      return std::to_string(number);
    case FieldKind::Radio:
      // A radio index outside the options gives an empty default text.
      return number >= 0 && number < static_cast<int>(options.size())
                 ? options[static_cast<std::size_t>(number)]
                 : std::string();
    case FieldKind::Real:
      return Sprintf("%g", real);
    case FieldKind::Genome:
    case FieldKind::SourcePair:
    case FieldKind::Item:
      // A selected item is shown as "@name", the same form SetFieldFromText accepts for project
      // items.
      return item != nullptr ? "@" + item->name : text;
    default:
      return text;
  }
}

Field& Form::Add(Field field) {
  fields.push_back(std::move(field));
  // The reference points into the vector, so a later Add may reallocate and invalidate it. Use it
  // before adding more fields.
  return fields.back();
}

Field* Form::Find(const std::string& key) {
  for (auto& field : fields) {
    // When keys repeat, the first field with the key wins.
    if (field.key == key) return &field;
  }
  return nullptr;
}

const Field* Form::Find(const std::string& key) const {
  // Delegates to the non-const lookup, which only reads the fields.
  return const_cast<Form*>(this)->Find(key);
}

Field& Form::operator[](const std::string& key) {
  Field* field = Find(key);
  if (field == nullptr) throw std::out_of_range("no field " + key);
  return *field;
}

const Field& Form::operator[](const std::string& key) const {
  return const_cast<Form&>(*this)[key];
}

bool Form::IsEnabled(const Field& field) const {
  if (!field.enabledByCheck.empty()) {
    const Field* check = Find(field.enabledByCheck);
    // A governing key that names no field leaves the field enabled.
    if (check != nullptr && check->number == 0) return false;
  }
  if (!field.enabledByRadio.empty()) {
    const Field* radio = Find(field.enabledByRadio);
    if (radio != nullptr && radio->number != field.enabledByChoice) return false;
  }
  return true;
}

void Form::SetDerived(const std::string& key, std::string value) {
  // An existing key is updated in place, so the order of first insertion is kept. New keys are
  // appended.
  for (auto& [name, text] : derived) {
    if (name == key) {
      text = std::move(value);
      return;
    }
  }
  derived.emplace_back(key, std::move(value));
}

std::string Form::Derived(const std::string& key) const {
  for (const auto& [name, text] : derived) {
    if (name == key) return text;
  }
  return {};
}

std::optional<std::string> RangeProblem(const Field& field) {
  if (field.kind != FieldKind::Integer) return std::nullopt;
  // Both bounds are inclusive. With the default minimum and maximum, every int passes.
  if (field.number >= field.minimum && field.number <= field.maximum) return std::nullopt;
  return Sprintf("Please enter an integer between %d and %d.", field.minimum, field.maximum);
}

std::optional<std::string> SourcePath(const Field& sourcePair) {
  // Number 1 selects the external text, even when it is empty.
  if (sourcePair.number == 1) return sourcePair.text;
  if (sourcePair.item == nullptr) return std::nullopt;
  return sourcePair.item->filePath;
}

std::vector<std::string> FileListOf(const Field& field) {
  std::vector<std::string> files;
  const std::string& separator = field.picker.multiSeparator;
  std::size_t start = 0;
  while (start < field.text.size()) {
    std::size_t end = separator.empty() ? std::string::npos : field.text.find(separator, start);
    if (end == std::string::npos) end = field.text.size();
    if (end > start) files.push_back(field.text.substr(start, end - start));
    // Advancing past the separator skips it. For example, "a b  c" with separator " " yields a, b
    // and c, with the empty piece between the two spaces dropped. When end reaches the text size,
    // start passes the size and the loop ends.
    start = end + separator.size();
  }
  return files;
}

}  // namespace korvan
