// The FASTA reader, from a file so that gzip input is reached too: the
// records it accepts, written back in lines of 60 and read again, are the
// same records.

#include <string>
#include <vector>

#include "formats/fasta.h"
#include "formats/files.h"
#include "formats/format_error.h"
#include "fuzz_support.h"

namespace {

std::vector<korvan::formats::FastaRecord> ReadAll(const std::string& path) {
  korvan::formats::FastaReader reader(path);
  std::vector<korvan::formats::FastaRecord> records;
  korvan::formats::FastaRecord record;
  while (reader.Next(record)) records.push_back(record);
  return records;
}

bool Same(const std::vector<korvan::formats::FastaRecord>& a,
          const std::vector<korvan::formats::FastaRecord>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].sequence != b[i].sequence) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = korvan_fuzz::WriteScratch("input.fa", korvan_fuzz::AsText(data, size));
  std::vector<korvan::formats::FastaRecord> records;
  try {
    records = ReadAll(input);
  } catch (const korvan::formats::FormatError&) {
    return 0;
  }
  const std::string path = korvan_fuzz::ScratchFolder() + "written.fa";
  {
    korvan::formats::FileWriter out(path);
    for (const auto& record : records) korvan::formats::WriteFasta(out, record.name, record.sequence);
    out.Close();
  }
  FUZZ_CHECK(Same(ReadAll(path), records));
  return 0;
}
