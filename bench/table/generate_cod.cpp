// Writes a COD table of N rows, as peak callers write them: name, chromosome,
// start, end, strand, score. The rows come in no order, so every column sort
// has work to do; the same N always gives the same file.
//
//   table_generate FILE [ROWS]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: table_generate FILE [ROWS]\n");
    return 2;
  }
  const long rows = argc > 2 ? std::atol(argv[2]) : 1000000;
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  static const char* const kChromosomes[] = {
      "chr1",  "chr2",  "chr3",  "chr4",  "chr5",  "chr6",  "chr7",  "chr8",  "chr9",
      "chr10", "chr11", "chr12", "chr13", "chr14", "chr15", "chr16", "chr17", "chr18",
      "chr19", "chr20", "chr21", "chr22", "chrX",  "chrY",  "chrM"};
  std::uint64_t state = 88172645463325252ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::fprintf(out, "#name\tchr\tstart\tend\tstrand\tscore\n");
  for (long row = 0; row < rows; ++row) {
    const char* chromosome = kChromosomes[next() % 25];
    const long start = static_cast<long>(next() % 249000000);
    const long end = start + 50 + static_cast<long>(next() % 2000);
    const char strand = next() % 2 ? '+' : '-';
    const double score = static_cast<double>(next() % 100000) / 1000.0;
    std::fprintf(out, "peak%07ld\t%s\t%ld\t%ld\t%c\t%.3f\n", row + 1, chromosome, start, end, strand,
                 score);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
