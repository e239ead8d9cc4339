/*
 * Converts between command-line text and form field values. SetFieldFromText dispatches on the
 * field's kind, parses the text and stores it in the matching member. On a mismatch it returns a
 * message prefixed with the field key. DescribeField builds a help line from DefaultText, escaping
 * multi-line texts so each description stays on one line.
 */
#include "commands/form_values.h"

#include <charconv>

#include "project/items.h"
#include "text/text.h"

namespace korvan {

namespace {

std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // from_chars accepts no leading spaces or '+', and the whole text must be consumed, so " 12",
  // "+12" and "12x" are all refused. Empty text is refused as well.
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> ParseReal(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // The same rules apply as for integers. from_chars ignores the locale, so the decimal point is
  // always '.'.
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

CItem* FindByName(const std::vector<CItem*>& items, std::string_view name) {
  for (CItem* item : items) {
    // Names match exactly and case-sensitively, and the first match is returned.
    if (item->name == name) return item;
  }
  return nullptr;
}

// A text of several lines on one command-line word, and back: each line end
// is written as the two characters \n.
std::string JoinedLines(std::string_view text) {
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      joined += "\\n";
      // A CR LF pair counts as one line end, and a lone CR or LF counts as one too. For example,
      // "a\r\nb\nc" becomes a\nb\nc with literal backslashes.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      joined += text[i];
    }
  }
  return joined;
}

std::string LinesOf(std::string_view text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each escaped \n becomes CR LF, so a round trip turns every line end into CR LF.
    if (text.substr(i, 2) == "\\n") {
      lines += "\r\n";
      ++i;
    } else {
      lines += text[i];
    }
  }
  return lines;
}

}  // namespace

std::string FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::SourcePair: return "source";
    case FieldKind::Genome: return "genome";
    case FieldKind::InputPath: return "input";
    case FieldKind::OutputPath: return "output";
    case FieldKind::Integer: return "integer";
    case FieldKind::Real: return "real";
    case FieldKind::Check: return "check";
    case FieldKind::Radio: return "radio";
    case FieldKind::ItemList: return "items";
    case FieldKind::Item: return "item";
    case FieldKind::Text: return "text";
  }
  // Handles values outside the named enumerators.
  return "text";
}

std::optional<std::string> SetFieldFromText(Field& field, const std::string& text) {
  switch (field.kind) {
    case FieldKind::Integer: {
      const auto value = ParseInt(text);
      if (!value) return field.key + ": not a whole number: " + text;
      field.number = *value;
      // The number is stored before the range check, so a refused value stays in the field.
      if (auto problem = RangeProblem(field)) return field.key + ": " + *problem;
      return std::nullopt;
    }
    case FieldKind::Real: {
      const auto value = ParseReal(text);
      if (!value) return field.key + ": not a number: " + text;
      field.real = *value;
      return std::nullopt;
    }
    case FieldKind::Check:
      if (text != "0" && text != "1") return field.key + ": takes 0 or 1";
      // Only the exact texts 0 and 1 are accepted, so "true" or " 1" are refused.
      field.number = text == "1" ? 1 : 0;
      return std::nullopt;
    case FieldKind::Radio: {
      // Option texts are matched before indexes, so an option whose text is "1" wins over index 1.
      for (std::size_t i = 0; i < field.options.size(); ++i) {
        if (field.options[i] == text) {
          field.number = static_cast<int>(i);
          return std::nullopt;
        }
      }
      const auto index = ParseInt(text);
      if (!index || *index < 0 || *index >= static_cast<int>(field.options.size())) {
        return field.key + ": not one of its choices: " + text;
      }
      field.number = *index;
      return std::nullopt;
    }
    case FieldKind::Genome: {
      CItem* genome = FindByName(field.candidates, text);
      if (genome == nullptr) return field.key + ": no genome database named " + text;
      field.item = genome;
      return std::nullopt;
    }
    case FieldKind::SourcePair:
      // A leading @ selects a project item and switches to the project side (number 0). Any other
      // text becomes the external path (number 1).
      if (StartsWith(text, "@")) {
        CItem* item = FindByName(field.candidates, std::string_view(text).substr(1));
        if (item == nullptr) return field.key + ": no project item named " + text.substr(1);
        field.number = 0;
        field.item = item;
      } else {
        field.number = 1;
        field.text = text;
      }
      return std::nullopt;
    case FieldKind::Item: {
      // For a single item, the @ prefix is optional.
      const std::string_view name =
          StartsWith(text, "@") ? std::string_view(text).substr(1) : std::string_view(text);
      CItem* item = FindByName(field.candidates, name);
      if (item == nullptr) return field.key + ": no project item named " + std::string(name);
      field.item = item;
      return std::nullopt;
    }
    case FieldKind::ItemList: {
      field.selection.clear();
      std::size_t start = 0;
      // Empty text leaves the selection empty. Since start may equal the size, a trailing comma
      // looks up an empty name, which fails unless an item has an empty name. For example, "@a,@b"
      // selects a, then b.
      while (start <= text.size() && !text.empty()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string_view name = std::string_view(text).substr(start, end - start);
        if (StartsWith(name, "@")) name.remove_prefix(1);
        CItem* item = FindByName(field.candidates, name);
        // On failure, items found before the bad name stay in the selection.
        if (item == nullptr) return field.key + ": no project item named " + std::string(name);
        field.selection.push_back(item);
        start = end + 1;
      }
      return std::nullopt;
    }
    default:
      // InputPath, OutputPath and Text fields land here. Only multi-line fields unescape \n.
      field.text = field.multiLine ? LinesOf(text) : text;
      return std::nullopt;
  }
}

std::string DescribeField(const Field& field) {
  // Escaping keeps a multi-line default on the one help line.
  const std::string value = field.multiLine ? JoinedLines(field.DefaultText()) : field.DefaultText();
  std::string line = field.key + "\t" + FieldKindName(field.kind) + "\t" + value;
  if (field.kind == FieldKind::Radio) {
    line += "\t";
    for (std::size_t i = 0; i < field.options.size(); ++i) {
      if (i > 0) line += "|";
      line += field.options[i];
    }
  }
  return line;
}

}  // namespace korvan
