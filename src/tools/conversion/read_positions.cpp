/*
 * Helpers the read converters share. AlnOutput wraps one OutputFile: Add for each kept read, Skip
 * for each dropped one, then Finish once to commit and report the counts.
 */
#include "conversion/read_positions.h"

#include "tool.h"

namespace korvan::tools {

std::int64_t FivePrimeEnd(std::int64_t leftmost, std::int64_t length, char strand) {
  // Leftmost 100, length 36, reverse gives 135; a forward read or zero length keeps 100.
  return strand == '-' && length > 0 ? leftmost + length - 1 : leftmost;
}

void AlnOutput::Add(formats::AlnRow& read) {
  // Changes the caller's row: position 135 on '-' with shift 12 becomes 123.
  read.pos += read.strand == '-' ? -shift_ : shift_;
  // Checked after the shift, so a negative shift can drop forward reads as well.
  if (read.pos < 1) {
    ++beforeStart_;
    return;
  }
  formats::WriteAlnRow(output_.writer(), read);
  ++written_;
}

char StrandOfLetter(const formats::LineReader& lines, std::string_view letter) {
  if (letter == "F") return '+';
  if (letter == "R") return '-';
  lines.Fail("the strand must be F or R");
}

std::string_view ChromosomeOfFile(std::string_view name) {
  // With no '/', rfind gives npos and npos + 1 wraps to 0, keeping the whole name.
  name = name.substr(name.rfind('/') + 1);
  for (const std::string_view extension : {".fa", ".fasta", ".fas"}) {
    // Strictly longer, so a bare ".fa" is returned as it is.
    if (name.size() > extension.size() && name.substr(name.size() - extension.size()) == extension) {
      return name.substr(0, name.size() - extension.size());
    }
  }
  return name;
}

void AlnOutput::Finish(const std::string& skippedWhy) {
  output_.Commit();
  std::string text = std::to_string(written_) + " reads written, " + std::to_string(skipped_) +
                     " skipped (" + skippedWhy + ")";
  if (beforeStart_ > 0) text += ", " + std::to_string(beforeStart_) + " shifted before position 1";
  Say(text);
}

}  // namespace korvan::tools
