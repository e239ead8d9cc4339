// The ALN reader: the reads it accepts, written back and read again, are the
// same reads (counts compared by their bits, so NaN counts too).

#include <bit>
#include <string>
#include <vector>

#include "formats/aln.h"
#include "formats/files.h"
#include "formats/format_error.h"
#include "fuzz_support.h"

namespace {

// Holds an owned copy of one row; the count is kept as its bits, so two NaN counts compare equal,
// and a row without a count stores 0.
struct Read {
  std::string chr;
  std::int64_t pos;
  char strand;
  bool hasCount;
  std::uint64_t countBits;
  bool operator==(const Read&) const = default;
};

// Reads until Next returns false, and checks that every row has a position of at least 1 and a
// strand of '+' or '-'.
std::vector<Read> ReadAll(korvan::formats::AlnReader& reader) {
  std::vector<Read> reads;
  korvan::formats::AlnRow row;
  while (reader.Next(row)) {
    FUZZ_CHECK(row.pos >= 1 && (row.strand == '+' || row.strand == '-'));
    reads.push_back({std::string(row.chr), row.pos, row.strand, row.hasCount,
                     row.hasCount ? std::bit_cast<std::uint64_t>(row.count) : 0});
  }
  return reads;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Read> reads;
  try {
    korvan::formats::AlnReader reader("input.aln", korvan_fuzz::AsText(data, size));
    reads = ReadAll(reader);
  } catch (const korvan::formats::FormatError& error) {
    // A refused input must name the line it failed on, counting from 1.
    FUZZ_CHECK(error.line() >= 1);
    return 0;
  }
  const std::string path = korvan_fuzz::ScratchFolder() + "written.aln";
  {
    korvan::formats::FileWriter out(path);
    for (const auto& read : reads) {
      korvan::formats::AlnRow row;
      row.chr = read.chr;
      row.pos = read.pos;
      row.strand = read.strand;
      row.hasCount = read.hasCount;
      // bit_cast restores the exact double that was read, NaN payload included.
      row.count = std::bit_cast<double>(read.countBits);
      korvan::formats::WriteAlnRow(out, row);
    }
    out.Close();
  }
  // This reader reads from the written file, so the comparison covers both the writer and the file
  // path of the reader.
  korvan::formats::AlnReader again(path);
  FUZZ_CHECK(ReadAll(again) == reads);
  return 0;
}
