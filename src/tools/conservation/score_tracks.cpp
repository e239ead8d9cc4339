/*
 * Reads wiggle or bedGraph score lines and hands each scored stretch to a callback as 0-based,
 * half-open coordinates. Blank, "#", "track" and "browser" lines are skipped. A fixedStep or
 * variableStep line resets the shared Header through ReadHeader, and every later data line is read
 * by that header's block until the next header. While no header has been seen (kNone), data lines
 * are taken as four-field bedGraph.
 */
#include "conservation/score_tracks.h"

#include <vector>

#include "formats/fields.h"

namespace korvan::tools {

namespace {

enum class Block { kNone, kFixed, kVariable };

struct Header {
  Block block = Block::kNone;
  std::string chr;
  std::int64_t next = 0;  // fixedStep: the 0-based start of the next value
  std::int64_t step = 1, span = 1;
};

// "fixedStep chrom=chr1 start=11 step=1 span=1" into HEADER.
void ReadHeader(const formats::LineReader& lines, std::string_view line, Header& header) {
  std::vector<std::string_view> words;
  formats::SplitTabsOrBlanks(line, words);
  // ReadHeader is only called on lines starting with fixedStep or variableStep, so any other first
  // word is treated as variable.
  header.block = words[0] == "fixedStep" ? Block::kFixed : Block::kVariable;
  // Reset so a previous block's chrom, step and span never carry into this one; start is local and
  // ignored by variableStep.
  header.chr.clear();
  header.step = header.span = 1;
  std::int64_t start = 0;
  for (std::size_t w = 1; w < words.size(); ++w) {
    const std::size_t equals = words[w].find('=');
    const std::string_view key = words[w].substr(0, equals);
    // A word without '=' gets an empty value; a bare "chrom" then leaves chr empty and fails
    // below.
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : words[w].substr(equals + 1);
    std::int64_t number = 0;
    if (key == "chrom") {
      header.chr = value;
      continue;
    }
    // The number check runs before the key is matched, so every key but chrom, known or not, must
    // carry a whole number of 1 or more.
    if (!formats::ParseInt(value, number) || number < 1) lines.Fail("the value of " + std::string(key) + " is not a whole number of 1 or more");
    if (key == "start") start = number;
    else if (key == "step") header.step = number;
    else if (key == "span") header.span = number;
    else lines.Fail("unknown setting " + std::string(key));
  }
  if (header.chr.empty()) lines.Fail("no chrom= setting");
  if (header.block == Block::kFixed && start == 0) lines.Fail("no start= setting");
  // From 1-based to 0-based: start=11 gives next 10.
  header.next = start - 1;
}

double Value(const formats::LineReader& lines, std::string_view text) {
  double value = 0;
  if (!formats::ParseDouble(text, value)) lines.Fail("the score is not a number");
  return value;
}

}  // namespace

void ReadScoreTrack(formats::LineReader& lines,
                    const std::function<void(std::string_view, std::int64_t, std::int64_t, double)>& each) {
  Header header;
  std::vector<std::string_view> fields;
  std::string_view line;
  while (lines.Next(line)) {
    if (line.empty() || line.front() == '#' || formats::StartsWith(line, "track") ||
        formats::StartsWith(line, "browser")) {
      continue;
    }
    if (formats::StartsWith(line, "fixedStep") || formats::StartsWith(line, "variableStep")) {
      ReadHeader(lines, line, header);
      continue;
    }
    // With start=11 step=5 span=2 the first value covers [10, 12) and the second [15, 17).
    if (header.block == Block::kFixed) {
      const double value = Value(lines, line);
      each(header.chr, header.next, header.next + header.span, value);
      header.next += header.step;
      continue;
    }
    // Split once here for both variableStep lines and bedGraph lines.
    formats::SplitTabsOrBlanks(line, fields);
    if (header.block == Block::kVariable) {
      std::int64_t position = 0;
      if (fields.size() != 2) lines.Fail("a variableStep line holds a position and a score");
      if (!formats::ParseInt(fields[0], position) || position < 1) lines.Fail("the position is not a whole number of 1 or more");
      // Position 100 with span 5 becomes [99, 104).
      each(header.chr, position - 1, position - 1 + header.span, Value(lines, fields[1]));
      continue;
    }
    // No header has been read yet, so this is bedGraph: already 0-based, and an empty stretch
    // (start equal to end) is rejected.
    std::int64_t start = 0, end = 0;
    if (fields.size() != 4) lines.Fail("neither a wiggle line nor a bedGraph line (chrom, start, end, score)");
    if (!formats::ParseInt(fields[1], start) || !formats::ParseInt(fields[2], end) || start < 0 || start >= end) {
      lines.Fail("the start and end are not whole numbers with the start before the end");
    }
    each(fields[0], start, end, Value(lines, fields[3]));
  }
}

}  // namespace korvan::tools
