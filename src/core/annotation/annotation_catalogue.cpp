/*
 * Parses catalogue text line by line into annotation records and stops at the first line that
 * cannot be read, putting its line number in the listing's error; records read before that line
 * stay in the listing. PlainFileName separately refuses catalogue names that could name something
 * other than a file inside the download folder.
 */
#include "annotation/annotation_catalogue.h"

#include <charconv>

#include "fileio/sha256.h"
#include "text/text.h"

namespace korvan {

namespace {

// Splits on every tab and keeps empty fields: "a\t\tb" gives three fields, and a line with no tab
// gives one.
std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// Columns 6 and 7, each optional: empty, or a size in bytes and a SHA-256.
bool ReadCheckColumns(const std::vector<std::string>& fields, AnnotationInfo& annotation) {
  if (fields.size() > 5 && !fields[5].empty()) {
    const std::string& text = fields[5];
    std::uint64_t size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // The whole column must be a number: "12a", a sign or a value beyond 64 bits makes the line
    // unreadable.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    annotation.size = size;
  }
  if (fields.size() > 6 && !fields[6].empty()) {
    if (!IsSha256Text(fields[6])) return false;
    // Stored lower-cased, as AnnotationInfo requires of sha256.
    annotation.sha256 = ToLower(fields[6]);
  }
  return true;
}

}  // namespace

AnnotationListing ParseCatalogue(std::string_view text) {
  AnnotationListing listing;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counting before the skips keeps number equal to the line's place in the text, comments and
    // blank lines included.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string> fields = SplitTabs(line);
    // fields[0] is the file name; an empty one is reported like a short line.
    if (fields.size() < 5 || fields[0].empty()) {
      listing.error = Sprintf(kShortCatalogueLine, number);
      return listing;
    }
    // Size and SHA-256 start empty and are filled only from non-empty sixth and seventh columns.
    AnnotationInfo annotation{fields[0], fields[1], fields[2], fields[3], fields[4], {}, {}};
    if (!ReadCheckColumns(fields, annotation)) {
      listing.error = Sprintf(kBadCatalogueCheck, number);
      return listing;
    }
    listing.annotations.push_back(std::move(annotation));
  }
  return listing;
}

std::optional<std::string> PlainFileName(const std::string& catalogueName) {
  // Only '/' is taken as a folder separator here; "." and ".." are refused because either names a
  // folder, not a file in it.
  if (catalogueName.empty() || catalogueName == "." || catalogueName == ".." ||
      catalogueName.find('/') != std::string::npos) {
    return std::nullopt;
  }
  return catalogueName;
}

}  // namespace korvan
