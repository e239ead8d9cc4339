#pragma once
// An ini file held in memory, parsed once, read with the profile-file rules
// the workbench's files were always read with: section and key names match
// without regard to case, blanks around names and values are ignored, a
// quoted value loses its quotes, the first section (and first key) of a name
// wins. Lines are kept as read so that changing one value rewrites nothing
// else.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvan {

class IniDocument {
 public:
  // Longest value a reader sees; longer values are cut.
  static constexpr std::size_t kMaxValueLength = 1023;

  IniDocument() = default;
  static IniDocument Parse(std::string_view text);
  // Nothing when the file cannot be read.
  static std::optional<IniDocument> Load(const std::string& path);

  // Section names in file order, each name once (the first spelling).
  std::vector<std::string> SectionNames() const;
  bool HasKeys(std::string_view section) const;
  // Number of key lines of the section (0 when there is none).
  std::size_t KeyCount(std::string_view section) const;

  // The value, cut at maxLength characters; nothing when the key is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key,
                                   std::size_t maxLength = kMaxValueLength) const;
  std::string Get(std::string_view section, std::string_view key,
                  std::string_view fallback = {},
                  std::size_t maxLength = kMaxValueLength) const;

  // Replaces the key's value in the first section of that name, or adds the
  // key (and the section) at its end.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Serialize() const;
  bool SaveAtomically(const std::string& path) const;

 private:
  struct Line {
    std::string key;    // empty for a line that is not key=value
    std::string value;  // unquoted, trimmed
    std::string raw;    // the line as read; empty for a line set since
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
    std::unordered_map<std::string, std::size_t> keyIndex;  // lower-case key -> first line
    std::size_t keyCount = 0;
  };

  const Section* Find(std::string_view section) const;
  Section& FindOrAdd(std::string_view section);
  static void AddLine(Section& section, Line line);

  std::vector<std::string> leadingLines_;  // before the first section
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> sectionIndex_;  // lower-case name -> first
};

}  // namespace korvan
