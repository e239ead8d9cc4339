/*
 * Parses ini text into views over one owned buffer and keeps each line's bytes as read, so
 * Serialize writes unchanged lines back exactly. Parse sorts lines into leading lines, section
 * headers and key or non-key lines, and indexes the first section of each name without case.
 * Readers reach a section through Find and a key through FindKey. Set changes a value or appends a
 * line, keeping new text in owned_ so every view stays valid.
 */
#include "ini/ini_document.h"

#include "fileio/atomic_file.h"
#include "text/text.h"

namespace korvan {

namespace {

// A value in matching quotation marks loses them.
std::string_view Unquote(std::string_view value) {
  // Both ends must be the same kind of quotation mark; a lone quote, or "a' with mixed marks, is
  // left as it is.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

std::size_t IniDocument::NoCaseHash::operator()(std::string_view text) const {
  // This must fold case exactly as NoCaseEqual does, so names equal without case land in the same
  // bucket; the constants are the 64-bit FNV offset basis and prime.
  std::size_t hash = 14695981039346656037ull;  // FNV-1a over lower-case bytes
  for (char c : text) {
    hash ^= static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Case is folded for ASCII letters only. A file's code page is not known
// (Latin-1 from Windows, UTF-8 from elsewhere), so 8-bit bytes in names
// match only themselves, which keeps every name apart that the file keeps
// apart.
bool IniDocument::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  return EqualsNoCase(a, b);
}

// The text sits behind a unique_ptr so a move of the document moves only the pointer; a short
// std::string moved by value could leave views pointing at its old inline buffer.
IniDocument::IniDocument() : text_(std::make_unique<std::string>()) {}
IniDocument::IniDocument(IniDocument&&) noexcept = default;
IniDocument& IniDocument::operator=(IniDocument&&) noexcept = default;
IniDocument::~IniDocument() = default;

IniDocument IniDocument::Parse(std::string content) {
  IniDocument doc;
  *doc.text_ = std::move(content);
  const std::string_view text = *doc.text_;
  // Every header line holds a '[', so one more than the count of '[' is an upper bound on
  // sections, and reserving it keeps sections_ from reallocating during the parse.
  std::size_t headers = 1;
  for (auto at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) ++headers;
  doc.sections_.reserve(headers);
  doc.sectionIndex_.reserve(headers);

  SectionData* current = nullptr;
  std::size_t start = 0;
  // A final line feed ends the loop with no empty line after it, so "a\nb\n" and "a\nb" both give
  // two lines, and both are written back as "a\nb\n".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    std::string_view line = raw;
    // One CR is dropped for matching only; raw keeps it, so a CRLF file is written back as CRLF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string_view trimmed = Trim(line);
    if (!trimmed.empty() && trimmed.front() == '[') {
      std::string_view name = trimmed.substr(1);
      const auto close = name.find(']');
      if (close != std::string_view::npos) name = name.substr(0, close);
      doc.sections_.push_back(SectionData{Trim(name), raw, {}, {}, 0, true});
      current = &doc.sections_.back();
      // try_emplace keeps the earlier section when a name repeats, so only the first is marked;
      // later ones still collect lines, which Serialize writes back.
      current->firstOfName =
          doc.sectionIndex_.try_emplace(current->name, doc.sections_.size() - 1).second;
      continue;
    }
    if (current == nullptr) {
      doc.leadingLines_.push_back(raw);
      continue;
    }
    // Any line with text before its first '=' is a key line, whatever that text starts with; a
    // line without '=' or with an empty name is kept only as raw text.
    const auto equals = trimmed.find('=');
    const std::string_view key =
        equals == std::string_view::npos ? std::string_view() : Trim(trimmed.substr(0, equals));
    if (key.empty()) {
      AddLine(*current, Line{{}, {}, raw});
    } else {
      AddLine(*current, Line{key, Unquote(Trim(trimmed.substr(equals + 1))), raw});
    }
  }
  return doc;
}

std::optional<IniDocument> IniDocument::Load(const std::string& path) {
  std::string content;
  if (!ReadWholeFile(path, content)) return std::nullopt;
  return Parse(std::move(content));
}

std::string_view IniDocument::Own(std::string_view text) { return owned_.emplace_back(text); }

void IniDocument::AddLine(SectionData& section, Line line) {
  section.lines.push_back(line);
  if (line.key.empty()) return;
  ++section.keyCount;
  // At the 32nd key line the index is built over all lines so far and then kept up line by line;
  // try_emplace leaves the earliest line of a key in place, the same first-wins rule as the linear
  // search.
  if (section.keyCount == kIndexedSectionSize) {
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
      const auto& key = section.lines[i].key;
      if (!key.empty()) section.keyIndex.try_emplace(ToLower(key), i);
    }
  } else if (section.keyCount > kIndexedSectionSize) {
    section.keyIndex.try_emplace(ToLower(line.key), section.lines.size() - 1);
  }
}

const IniDocument::Line* IniDocument::FindKey(const SectionData& section, std::string_view key) {
  key = Trim(key);
  if (section.keyCount >= kIndexedSectionSize) {
    const auto it = section.keyIndex.find(ToLower(key));
    return it == section.keyIndex.end() ? nullptr : &section.lines[it->second];
  }
  for (const Line& line : section.lines) {
    if (!line.key.empty() && EqualsNoCase(line.key, key)) return &line;
  }
  return nullptr;
}

const IniDocument::SectionData* IniDocument::Find(std::string_view section) const {
  const auto it = sectionIndex_.find(Trim(section));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniDocument::SectionData& IniDocument::FindOrAdd(std::string_view section) {
  const auto it = sectionIndex_.find(Trim(section));
  if (it != sectionIndex_.end()) return sections_[it->second];
  // An empty header tells Serialize to write "[name]"; the name is copied into owned_ because the
  // caller's text may not outlive the call.
  sections_.push_back(SectionData{Own(Trim(section)), {}, {}, {}, 0, true});
  sectionIndex_.emplace(sections_.back().name, sections_.size() - 1);
  return sections_.back();
}

IniDocument::SectionRef IniDocument::Section(std::string_view name) const {
  return SectionRef(Find(name));
}

std::vector<IniDocument::SectionRef> IniDocument::Sections() const {
  std::vector<SectionRef> refs;
  refs.reserve(sectionIndex_.size());
  for (const auto& section : sections_) {
    if (section.firstOfName) refs.push_back(SectionRef(&section));
  }
  return refs;
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& ref : Sections()) names.push_back(ref.name());
  return names;
}

bool IniDocument::HasKeys(std::string_view section) const { return Section(section).HasKeys(); }

std::size_t IniDocument::KeyCount(std::string_view section) const {
  return Section(section).KeyCount();
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key,
                                              std::size_t maxLength) const {
  return Section(section).Value(key, maxLength);
}

std::string IniDocument::Get(std::string_view section, std::string_view key,
                             std::string_view fallback, std::size_t maxLength) const {
  return Section(section).Get(key, fallback, maxLength);
}

std::string IniDocument::SectionRef::name() const {
  return data_ == nullptr ? std::string() : std::string(data_->name);
}

std::size_t IniDocument::SectionRef::KeyCount() const {
  return data_ == nullptr ? 0 : data_->keyCount;
}

std::optional<std::string> IniDocument::SectionRef::Value(std::string_view key,
                                                          std::size_t maxLength) const {
  if (data_ == nullptr) return std::nullopt;
  const Line* line = FindKey(*data_, key);
  if (line == nullptr) return std::nullopt;
  return std::string(line->value.substr(0, maxLength));
}

std::string IniDocument::SectionRef::Get(std::string_view key, std::string_view fallback,
                                         std::size_t maxLength) const {
  auto value = Value(key, maxLength);
  return value ? std::move(*value) : std::string(fallback.substr(0, maxLength));
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  // Each refused name would read back differently: a ']' ends the header early, a leading '['
  // turns the line into a header, '=' splits the key, and a line feed splits the line.
  if (section.find_first_of("]\n") != std::string_view::npos || key.empty() ||
      key.front() == '[' || key.find_first_of("=\n") != std::string_view::npos) {
    return false;
  }
  value = value.substr(0, value.find('\n'));
  SectionData& target = FindOrAdd(section);
  if (const Line* found = FindKey(target, key)) {
    // FindKey gives a const pointer; its offset into lines picks out the same element to change.
    Line& line = target.lines[static_cast<std::size_t>(found - target.lines.data())];
    line.value = Own(value);
    // With raw cleared, Serialize writes key=ValueText(value) for this line, keeping the file's
    // spelling of the key.
    line.raw = {};
    return true;
  }
  AddLine(target, Line{Own(key), Own(value), {}});
  return true;
}

std::string IniDocument::ValueText(std::string_view value) {
  value = value.substr(0, value.find('\n'));
  // A value with a blank at an end, or one already wrapped in quotation marks, gets a new pair;
  // Parse trims the line and strips that one pair, which gives the value back.
  const bool keepsAsIs = Trim(value) == value && Unquote(value) == value &&
                         (value.empty() || value.back() != '\r');
  if (keepsAsIs) return std::string(value);
  return "\"" + std::string(value) + "\"";
}

std::string IniDocument::Serialize() const {
  std::string text;
  for (const auto& line : leadingLines_) text.append(line).push_back('\n');
  for (const auto& section : sections_) {
    if (section.header.empty()) {
      text.append("[").append(section.name).append("]\n");
    } else {
      text.append(section.header).push_back('\n');
    }
    for (const auto& line : section.lines) {
      // Non-key lines and key lines not set since parsing are written as read, their CR included.
      if (line.key.empty() || !line.raw.empty()) {
        text.append(line.raw);
      } else {
        text.append(line.key).append("=").append(ValueText(line.value));
      }
      text.push_back('\n');
    }
  }
  return text;
}

bool IniDocument::SaveAtomically(const std::string& path) const {
  return WriteFileAtomically(path, Serialize());
}

}  // namespace korvan
