#pragma once
// COD region files: tab-separated id, chr, start, end, strand, then values;
// 1-based, both ends inclusive; an optional first line "#" + column names.
// A row of four columns (no strand) is read with strand '.'.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/line_reader.h"

namespace korvan::formats {

// One row; the texts point into the reader's line and last until the next
// row is read.
struct CodRow {
  std::string_view id, chr;
  std::int64_t start = 0, end = 0;
  char strand = '.';
  std::vector<std::string_view> values;  // the columns after the strand
};

class CodReader {
 public:
  explicit CodReader(const std::string& path) : lines_(path) {}
  CodReader(std::string name, std::string_view bytes) : lines_(std::move(name), bytes) {}

  // The next row; blank lines and "#" lines are passed over. A row that is
  // not a region (too few columns, a start that is no number or lies after
  // the end, a strand other than + - .) throws FormatError with its line.
  bool Next(CodRow& row);

  // The column names of the "#" line that opened the file, if one did.
  const std::vector<std::string>& header() const { return header_; }
  LineReader& lines() { return lines_; }

 private:
  LineReader lines_;
  std::vector<std::string_view> fields_;
  std::vector<std::string> header_;
};

// The usual header line, "#id\tchr\tstart\tend\tstrand", then any value
// columns, with its line end.
std::string CodHeader(const std::vector<std::string>& valueColumns = {});

class FileWriter;
// One row with its line end (values after the strand, if any).
void WriteCodRow(FileWriter& out, const CodRow& row);

}  // namespace korvan::formats
