#pragma once
// FASTA sequences, plain or gzip-compressed: a ">" line names a record, the
// lines after it (any width) hold its letters. Lower case marks repeats and
// is kept as it is. Blank lines are passed over; trailing blanks are cut.

#include <string>
#include <string_view>

#include "formats/line_reader.h"

namespace korvan::formats {

struct FastaRecord {
  std::string name;  // the ">" line without the ">"
  std::string sequence;
};

class FastaReader {
 public:
  explicit FastaReader(const std::string& path) : lines_(path) {}
  FastaReader(std::string name, std::string_view bytes) : lines_(std::move(name), bytes) {}

  // The next whole record. Letters before the first ">" line, or a byte in
  // a sequence line that is not a letter, '-', '*' or '.', throw
  // FormatError with the line.
  bool Next(FastaRecord& record);

  // The same checks one line at a time, for programs that stream: LINE is
  // a header (with its ">") when HEADER is set, else sequence letters.
  bool NextLine(std::string_view& line, bool& header);

  LineReader& lines() { return lines_; }

 private:
  LineReader lines_;
  bool seenHeader_ = false;
  bool pendingHeader_ = false;
  std::string pendingName_;
};

class FileWriter;
// ">NAME", then the sequence in lines of WIDTH letters (0: one line).
void WriteFasta(FileWriter& out, std::string_view name, std::string_view sequence,
                std::size_t width = 60);

}  // namespace korvan::formats
