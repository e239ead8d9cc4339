// The genome sequence folder: chrlist.txt, NUL, chrlen.txt, NUL, the bases
// of the first chromosome's NAME.sq. An accepted list is written back the
// same; reads of the first chromosome never pass its length and give the
// file's bytes or refuse a file that is too short.

#include <string>

#include "formats/files.h"
#include "formats/format_error.h"
#include "formats/sequence_folder.h"
#include "fuzz_support.h"

namespace fs = korvan::formats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pieces = korvan_fuzz::SplitAt(korvan_fuzz::AsText(data, size), '\0');
  const std::string folder = korvan_fuzz::ScratchFolder() + "genome/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  korvan_fuzz::WriteScratch("genome/chrlist.txt", pieces[0]);
  korvan_fuzz::WriteScratch("genome/chrlen.txt", pieces.size() > 1 ? pieces[1] : "");
  std::vector<fs::Chromosome> chromosomes;
  try {
    chromosomes = fs::ReadChromosomes(folder);
  } catch (const fs::FormatError&) {
    return 0;
  }
  {
    fs::FileWriter names(folder + "chrlist.txt"), lengths(folder + "chrlen.txt");
    fs::WriteChromosomeNames(names, chromosomes);
    fs::WriteChromosomeLengths(lengths, chromosomes);
    names.Close();
    lengths.Close();
  }
  const auto again = fs::ReadChromosomes(folder);
  FUZZ_CHECK(again.size() == chromosomes.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    FUZZ_CHECK(again[i].name == chromosomes[i].name && again[i].length == chromosomes[i].length);
  }
  if (chromosomes.empty()) return 0;

  // Longer names than a file name may have are the system's refusal.
  if (chromosomes[0].name.size() > 200) return 0;
  const std::string bases = pieces.size() > 2 ? pieces[2] : "";
  korvan_fuzz::WriteScratch("genome/" + chromosomes[0].name + ".sq", bases);
  const fs::SequenceFile file(folder, chromosomes[0]);
  const auto stored = static_cast<std::int64_t>(bases.size());
  const std::int64_t length = chromosomes[0].length;
  std::string out;
  for (const std::int64_t start : {std::int64_t{0}, length / 2, length}) {
    for (const std::int64_t count : {std::int64_t{0}, std::int64_t{1}, std::int64_t{7}, length - start}) {
      try {
        file.Read(start, count, out);
        FUZZ_CHECK(count <= length - start && start <= stored && count <= stored - start);
        FUZZ_CHECK(out == bases.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
      } catch (const fs::FormatError&) {
        FUZZ_CHECK(count > length - start || start > stored || count > stored - start);
      }
    }
  }
  return 0;
}
