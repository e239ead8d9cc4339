/*
 * Reads FASTA records line by line and writes them back. NextLine is the one place lines are
 * checked: it cuts trailing blanks, skips empty lines, flags ">" lines and checks every sequence
 * byte against kSequenceBytes. Next can only see that a record has ended by reading the following
 * header, so it keeps that name in pendingName_ with pendingHeader_ set for the next call.
 */
#include "formats/fasta.h"

#include <array>

#include "formats/files.h"

namespace korvan::formats {

namespace {

// Built at compile time: the 52 ASCII letters plus '-', '*' and '.'.
constexpr std::array<bool, 256> SequenceBytes() {
  std::array<bool, 256> allowed{};
  for (int c = 'A'; c <= 'Z'; ++c) allowed[static_cast<std::size_t>(c)] = true;
  for (int c = 'a'; c <= 'z'; ++c) allowed[static_cast<std::size_t>(c)] = true;
  for (const char c : {'-', '*', '.'}) allowed[static_cast<std::size_t>(c)] = true;
  return allowed;
}
constexpr auto kSequenceBytes = SequenceBytes();

std::string_view CutTrailingBlanks(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

}  // namespace

bool FastaReader::NextLine(std::string_view& line, bool& header) {
  while (lines_.Next(line)) {
    line = CutTrailingBlanks(line);
    if (line.empty()) continue;
    header = line.front() == '>';
    if (header) {
      seenHeader_ = true;
      return true;
    }
    // seenHeader_ lasts across calls, so this fires only before the first header of the file.
    if (!seenHeader_) lines_.Fail("sequence letters before the first \">\" line: not a FASTA file");
    for (const char c : line) {
      if (!kSequenceBytes[static_cast<unsigned char>(c)]) {
        lines_.Fail(std::string("the sequence holds the character '") + c + "'");
      }
    }
    return true;
  }
  return false;
}

bool FastaReader::Next(FastaRecord& record) {
  std::string_view line;
  bool header = false;
  if (!pendingHeader_) {
    if (!NextLine(line, header)) return false;
    // A sequence line here would already have thrown in NextLine, because no header has been seen
    // yet.
    pendingName_.assign(line.substr(1));  // the first line read is a header
  }
  // The moved-from pendingName_ is reassigned before it is read again.
  record.name = std::move(pendingName_);
  record.sequence.clear();
  pendingHeader_ = false;
  // Sequence lines are joined with no separator, so lines of any width give one string.
  while (NextLine(line, header)) {
    if (header) {
      pendingName_.assign(line.substr(1));
      pendingHeader_ = true;
      break;
    }
    record.sequence.append(line);
  }
  return true;
}

void WriteFasta(FileWriter& out, std::string_view name, std::string_view sequence,
                std::size_t width) {
  out.Put('>');
  out.Write(name);
  out.Put('\n');
  // A width of 0 puts the whole sequence on one line; the 1 for an empty sequence keeps the step
  // above zero. 130 letters at width 60 give lines of 60, 60 and 10.
  if (width == 0) width = sequence.empty() ? 1 : sequence.size();
  for (std::size_t at = 0; at < sequence.size(); at += width) {
    out.Write(sequence.substr(at, width));
    out.Put('\n');
  }
}

}  // namespace korvan::formats
