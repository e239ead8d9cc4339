#pragma once
// An ini file held in memory, parsed once, read with the profile-file rules
// the workbench's files were always read with: section and key names match
// without regard to case, blanks around names and values are ignored, a
// quoted value loses its quotes, the first section (and first key) of a name
// wins. Lines are kept as read so that changing one value rewrites nothing
// else.
//
// Names and values are views into the text read, which the document owns:
// a workspace of a hundred thousand items parses without an allocation per
// line.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvan {

class IniDocument {
  struct SectionData;

 public:
  // Longest value a reader sees; longer values are cut.
  static constexpr std::size_t kMaxValueLength = 1023;

  IniDocument();
  IniDocument(IniDocument&&) noexcept;
  IniDocument& operator=(IniDocument&&) noexcept;
  ~IniDocument();

  static IniDocument Parse(std::string text);
  // Nothing when the file cannot be read.
  static std::optional<IniDocument> Load(const std::string& path);

  // One section, looked up once and then read key by key.
  class SectionRef {
   public:
    bool exists() const { return data_ != nullptr; }
    std::string name() const;
    std::size_t KeyCount() const;
    bool HasKeys() const { return KeyCount() > 0; }
    std::optional<std::string> Value(std::string_view key,
                                     std::size_t maxLength = kMaxValueLength) const;
    std::string Get(std::string_view key, std::string_view fallback = {},
                    std::size_t maxLength = kMaxValueLength) const;

   private:
    friend class IniDocument;
    explicit SectionRef(const SectionData* data) : data_(data) {}
    const SectionData* data_;
  };

  // The first section of the name; a ref that does not exist when none.
  SectionRef Section(std::string_view name) const;
  // The first section of each name, in file order.
  std::vector<SectionRef> Sections() const;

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
  // key (and the section) at its end. The value is kept up to its first line
  // feed, the part a line can hold. A name no line can hold (a section name
  // with "]" or a line feed; a key that is empty, starts with "[" or holds
  // "=" or a line feed) is refused: nothing changes and false is returned.
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  // What to write after "key=" so that reading gives the value back: put in
  // quotation marks when blanks at its ends, a pair of quotation marks
  // around it or a CR at its end would be lost otherwise; cut at its first
  // line feed.
  static std::string ValueText(std::string_view value);

  std::string Serialize() const;
  bool SaveAtomically(const std::string& path) const;

 private:
  struct Line {
    std::string_view key;  // empty for a line that is not key=value
    std::string_view value;  // unquoted, trimmed
    // The line as read, a CR before its line feed included, so that writing
    // it back gives the same bytes; empty once the value was set.
    std::string_view raw;
  };
  struct SectionData {
    std::string_view name;
    std::string_view header;  // the header line as read; empty for a section added since
    std::vector<Line> lines;
    // Lower-case key -> first line; only for long sections, where it pays.
    std::unordered_map<std::string, std::size_t> keyIndex;
    std::size_t keyCount = 0;
    bool firstOfName = true;  // a later section of a name is never read
  };
  static constexpr std::size_t kIndexedSectionSize = 32;

  static const Line* FindKey(const SectionData& section, std::string_view key);
  const SectionData* Find(std::string_view section) const;
  SectionData& FindOrAdd(std::string_view section);
  static void AddLine(SectionData& section, Line line);
  // Keeps text made after parsing alive as long as the document.
  std::string_view Own(std::string_view text);

  std::unique_ptr<std::string> text_;  // what was parsed; a stable address
  std::deque<std::string> owned_;      // names and values set since
  std::vector<std::string_view> leadingLines_;  // before the first section, as read
  std::vector<SectionData> sections_;
  // Section name -> first section of that name, compared without case.
  struct NoCaseHash {
    std::size_t operator()(std::string_view text) const;
  };
  struct NoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  std::unordered_map<std::string_view, std::size_t, NoCaseHash, NoCaseEqual> sectionIndex_;
};

}  // namespace korvan
