/*
 * Reads a motif file into weight matrices. The bytes are first cut into trimmed, non-blank lines
 * that keep their line numbers. Each motif is then a ">N" line followed by its rows up to the next
 * ">" line. Every row goes through MatrixRow, and a malformed header, row or row count raises a
 * FormatError naming the line. Motifs are named motif1, motif2 and on, in file order.
 */
#include "discovery/module_motif_file.h"

#include <string_view>

#include "formats/fields.h"
#include "formats/files.h"
#include "formats/format_error.h"

namespace korvan::tools {

namespace {

struct NumberedLine {
  std::string_view text;
  std::uint64_t number = 0;
};

// The lines that hold more than blanks, each with its number: lines are
// counted at LF, or at CR in a file without any LF.
std::vector<NumberedLine> FilledLines(std::string_view bytes) {
  const char counted = bytes.find('\n') == std::string_view::npos ? '\r' : '\n';
  std::vector<NumberedLine> lines;
  std::uint64_t number = 1;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Without a further break, end is the size, so at passes the end and the loop stops after the
    // last piece.
    const std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    const std::string_view text = bytes.substr(at, end - at);
    const std::size_t first = text.find_first_not_of(" \t");
    if (first != std::string_view::npos) {
      const std::size_t last = text.find_last_not_of(" \t");
      lines.push_back({text.substr(first, last - first + 1), number});
    }
    if (end < bytes.size() && bytes[end] == counted) ++number;
    at = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<WeightMatrix> ReadModuleMotifs(const std::string& path) {
  const std::string bytes = formats::ReadFileBytes(path);
  const std::vector<NumberedLine> lines = FilledLines(bytes);
  std::vector<WeightMatrix> motifs;
  std::size_t at = 0;
  while (at < lines.size()) {
    const NumberedLine& count = lines[at];
    std::int64_t rows = 0;
    // Each filled line has a character other than blanks, so front() always has one; any text
    // before the first ">" line is rejected.
    if (count.text.front() != '>') {
      throw formats::FormatError(path, count.number, "a motif starts with a line \">N\" giving its number of rows");
    }
    if (!formats::ParseInt(count.text.substr(1), rows) || rows < 1) {
      throw formats::FormatError(path, count.number,
                                 "a motif's count line must be \">N\" with N at least 1: " + std::string(count.text));
    }
    WeightMatrix motif{"motif" + std::to_string(motifs.size() + 1), {}};
    // Rows are taken up to the next ">" line or the file's end, and only then checked against N.
    for (++at; at < lines.size() && lines[at].text.front() != '>'; ++at) {
      std::array<double, 4> row{};
      if (auto error = MatrixRow(lines[at].text, row)) throw formats::FormatError(path, lines[at].number, *error);
      motif.logProb.push_back(row);
    }
    if (motif.logProb.size() != static_cast<std::size_t>(rows)) {
      throw formats::FormatError(path, count.number,
                                 "the count line announces " + std::to_string(rows) + " rows, the motif has " +
                                     std::to_string(motif.logProb.size()));
    }
    motifs.push_back(std::move(motif));
  }
  if (motifs.empty()) throw formats::FormatError(path, 0, "the motif file holds no motif");
  return motifs;
}

}  // namespace korvan::tools
