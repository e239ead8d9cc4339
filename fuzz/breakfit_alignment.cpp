// breakfit's alignment lines, parsed one by one and counted as a file.

#include <cstdio>
#include <memory>
#include <string>

#include "alignment.hpp"
#include "breakfit_genes_input.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input = korvan_fuzz::AsText(data, size);
  breakfit::GeneIndex genes;
  // When the input holds a "%%" line, the gene FASTA before it is opened and `input` is left
  // holding only the reads.
  korvan_fuzz::OpenInputGenes(genes, input);

  for (const auto& line : korvan_fuzz::SplitAt(input, '\n')) {
    const auto read = breakfit::parseAlignmentLine(line);
    // Each view the parser returns must be empty or lie wholly inside the line it was given.
    const auto within = [&line](std::string_view part) {
      return part.empty() ||
             (part.data() >= line.data() && part.data() + part.size() <= line.data() + line.size());
    };
    FUZZ_CHECK(within(read.gene) && within(read.sequence));
  }

  std::string copy(input);  // fmemopen wants a writable buffer
  // fclose runs on every way out of the function.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      copy.empty() ? std::fopen("/dev/null", "rb") : ::fmemopen(copy.data(), copy.size(), "rb"),
      &std::fclose);
  FUZZ_CHECK(file != nullptr);
  // The same reads are then counted as one file, and every loaded gene must still have a count
  // slot per break position.
  breakfit::countAlignmentFile(genes, file.get());
  korvan_fuzz::CheckCounts(genes);
  return 0;
}
