#pragma once
// ALN read alignments: tab-separated chr, pos, strand and an optional
// fourth column count. pos is 1-based and is the read's 5' end (for a
// reverse read its rightmost base).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/line_reader.h"

namespace korvan::formats {

struct AlnRow {
  std::string_view chr;  // points into the reader's line
  std::int64_t pos = 0;
  char strand = '+';
  bool hasCount = false;
  double count = 1;
};

class AlnReader {
 public:
  explicit AlnReader(const std::string& path) : lines_(path) {}
  AlnReader(std::string name, std::string_view bytes) : lines_(std::move(name), bytes) {}

  // The next read; blank and "#" lines are passed over. Fewer than three
  // columns, a position below 1, a strand other than + or -, or a count
  // that is no number throws FormatError with its line.
  bool Next(AlnRow& row);
  LineReader& lines() { return lines_; }

 private:
  LineReader lines_;
  std::vector<std::string_view> fields_;
};

class FileWriter;
// chr, pos, strand and, when the row has one, the count; with the line end.
void WriteAlnRow(FileWriter& out, const AlnRow& row);

}  // namespace korvan::formats
