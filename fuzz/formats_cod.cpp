// The COD reader: the rows it accepts, written back and read again, are the
// same rows.

#include <string>
#include <vector>

#include "formats/cod.h"
#include "formats/files.h"
#include "formats/format_error.h"
#include "fuzz_support.h"

namespace {

// Holds owned copies of a row's id, chromosome, span, strand and value columns, so rows can be
// compared after the reader moves on.
struct Row {
  std::string id, chr;
  std::int64_t start, end;
  char strand;
  std::vector<std::string> values;
  bool operator==(const Row&) const = default;
};

std::vector<Row> ReadRows(korvan::formats::CodReader& reader) {
  std::vector<Row> rows;
  korvan::formats::CodRow row;
  while (reader.Next(row)) {
    // Coordinates start at 1 and a row may cover a single base, where start equals end.
    FUZZ_CHECK(row.start >= 1 && row.start <= row.end);
    // The values range is copied element by element into strings that this Row owns.
    rows.push_back({std::string(row.id), std::string(row.chr), row.start, row.end, row.strand,
                    {row.values.begin(), row.values.end()}});
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Row> rows;
  try {
    korvan::formats::CodReader reader("input.cod", korvan_fuzz::AsText(data, size));
    rows = ReadRows(reader);
  } catch (const korvan::formats::FormatError& error) {
    FUZZ_CHECK(error.line() >= 1);  // a refused row is named by its line
    return 0;
  }
  const std::string path = korvan_fuzz::ScratchFolder() + "written.cod";
  {
    korvan::formats::FileWriter out(path);
    // The header goes first and then one line per row, so the file read back below is laid out as
    // a COD file.
    out.Write(korvan::formats::CodHeader());
    for (const auto& row : rows) {
      // Values are left empty here and filled from the owned strings on the next line.
      korvan::formats::CodRow written{row.id, row.chr, row.start, row.end, row.strand, {}};
      written.values.assign(row.values.begin(), row.values.end());
      korvan::formats::WriteCodRow(out, written);
    }
    out.Close();
  }
  korvan::formats::CodReader again(path);
  // Reading the written file must give the same rows in the same order, values included.
  FUZZ_CHECK(ReadRows(again) == rows);
  return 0;
}
