#include "ini/ini_document.h"

#include "fileio/atomic_file.h"
#include "text/text.h"

namespace korvan {

namespace {

// A value in matching quotation marks loses them.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument doc;
  Section* current = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string_view trimmed = Trim(line);
    if (!trimmed.empty() && trimmed.front() == '[') {
      std::string_view name = trimmed.substr(1);
      const auto close = name.find(']');
      if (close != std::string_view::npos) name = name.substr(0, close);
      doc.sections_.push_back(Section{std::string(Trim(name)), {}, {}, 0});
      current = &doc.sections_.back();
      doc.sectionIndex_.try_emplace(ToLower(current->name), doc.sections_.size() - 1);
      continue;
    }
    if (current == nullptr) {
      doc.leadingLines_.emplace_back(line);
      continue;
    }
    const auto equals = trimmed.find('=');
    const std::string_view key =
        equals == std::string_view::npos ? std::string_view() : Trim(trimmed.substr(0, equals));
    if (key.empty()) {
      AddLine(*current, Line{{}, {}, std::string(line)});
    } else {
      AddLine(*current, Line{std::string(key), std::string(Unquote(Trim(trimmed.substr(equals + 1)))),
                             std::string(line)});
    }
  }
  return doc;
}

std::optional<IniDocument> IniDocument::Load(const std::string& path) {
  std::string content;
  if (!ReadWholeFile(path, content)) return std::nullopt;
  return Parse(content);
}

void IniDocument::AddLine(Section& section, Line line) {
  if (!line.key.empty()) {
    section.keyIndex.try_emplace(ToLower(line.key), section.lines.size());
    ++section.keyCount;
  }
  section.lines.push_back(std::move(line));
}

const IniDocument::Section* IniDocument::Find(std::string_view section) const {
  const auto it = sectionIndex_.find(ToLower(Trim(section)));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniDocument::Section& IniDocument::FindOrAdd(std::string_view section) {
  const std::string lower = ToLower(Trim(section));
  const auto it = sectionIndex_.find(lower);
  if (it != sectionIndex_.end()) return sections_[it->second];
  sections_.push_back(Section{std::string(Trim(section)), {}, {}, 0});
  sectionIndex_.emplace(lower, sections_.size() - 1);
  return sections_.back();
}

std::vector<std::string> IniDocument::SectionNames() const {
  std::vector<std::string> names;
  names.reserve(sectionIndex_.size());
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const auto it = sectionIndex_.find(ToLower(sections_[i].name));
    if (it != sectionIndex_.end() && it->second == i) names.push_back(sections_[i].name);
  }
  return names;
}

bool IniDocument::HasKeys(std::string_view section) const { return KeyCount(section) > 0; }

std::size_t IniDocument::KeyCount(std::string_view section) const {
  const Section* found = Find(section);
  return found == nullptr ? 0 : found->keyCount;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key,
                                              std::size_t maxLength) const {
  const Section* found = Find(section);
  if (found == nullptr) return std::nullopt;
  const auto it = found->keyIndex.find(ToLower(Trim(key)));
  if (it == found->keyIndex.end()) return std::nullopt;
  const std::string& value = found->lines[it->second].value;
  return value.substr(0, maxLength);
}

std::string IniDocument::Get(std::string_view section, std::string_view key,
                             std::string_view fallback, std::size_t maxLength) const {
  auto value = Value(section, key, maxLength);
  return value ? std::move(*value) : std::string(fallback.substr(0, maxLength));
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  Section& target = FindOrAdd(section);
  const auto it = target.keyIndex.find(ToLower(Trim(key)));
  if (it != target.keyIndex.end()) {
    target.lines[it->second].value = std::string(value);
    target.lines[it->second].raw.clear();
    return;
  }
  AddLine(target, Line{std::string(Trim(key)), std::string(value), {}});
}

std::string IniDocument::Serialize() const {
  std::string text;
  for (const auto& line : leadingLines_) text.append(line).push_back('\n');
  for (const auto& section : sections_) {
    text.append("[").append(section.name).append("]\n");
    for (const auto& line : section.lines) {
      if (line.key.empty() || !line.raw.empty()) {
        text.append(line.raw);
      } else {
        text.append(line.key).append("=").append(line.value);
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
