// Writes a genome database's browser files for the benchmark, the same
// bytes every time: FOLDER/genes.bed12 with GENES transcripts on chr1 (one
// to ten exons, both strands, some non-coding), FOLDER/chr1.sq (random
// bases, a tenth in lower case), FOLDER/chrlist.txt and chrlen.txt, and
// FOLDER/cons/chr1.cs (scores 0-100, 255 now and then).
//
//   make_genome_files FOLDER LENGTH GENES
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_genome_files FOLDER LENGTH GENES\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::int64_t length = std::atoll(argv[2]);
  const int genes = std::atoi(argv[3]);
  std::filesystem::create_directories(folder / "cons");
  std::mt19937_64 rng(11);

  std::vector<std::int64_t> starts;
  std::uniform_int_distribution<std::int64_t> where(0, length - 200000);
  for (int i = 0; i < genes; ++i) starts.push_back(where(rng));
  std::sort(starts.begin(), starts.end());
  std::ofstream bed(folder / "genes.bed12");
  for (int i = 0; i < genes; ++i) {
    const int exons = 1 + static_cast<int>(rng() % 10);
    std::string sizes, offsets;
    std::int64_t at = 0;
    for (int e = 0; e < exons; ++e) {
      const std::int64_t size = 50 + static_cast<std::int64_t>(rng() % 400);
      offsets += std::to_string(at) + ",";
      sizes += std::to_string(size) + ",";
      at += size + 200 + static_cast<std::int64_t>(rng() % 8000);
    }
    const std::int64_t start = starts[static_cast<std::size_t>(i)];
    const std::int64_t end = start + at - 200;  // the last exon's end
    const bool coding = rng() % 5 != 0;
    const std::int64_t thick_start = coding ? start + 20 : start;
    const std::int64_t thick_end = coding ? end - 20 : start;
    bed << "chr1\t" << start << '\t' << end << "\tG" << i << '\t' << 0 << '\t' << (rng() % 2 ? '+' : '-') << '\t'
        << thick_start << '\t' << thick_end << "\t0\t" << exons << '\t' << sizes << '\t' << offsets << '\n';
  }

  std::ofstream(folder / "chrlist.txt") << "chr1\n";
  std::ofstream(folder / "chrlen.txt") << length << "\n";
  std::ofstream sq(folder / "chr1.sq", std::ios::binary);
  std::ofstream cs(folder / "cons" / "chr1.cs", std::ios::binary);
  std::string bases(1 << 20, 'A'), scores(1 << 20, 0);
  for (std::int64_t done = 0; done < length; done += static_cast<std::int64_t>(bases.size())) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(length - done, static_cast<std::int64_t>(bases.size())));
    for (std::size_t i = 0; i < n; ++i) {
      const auto r = rng();
      bases[i] = "ACGTacgt"[(r & 3) + ((r >> 8) % 10 == 0 ? 4 : 0)];
      scores[i] = static_cast<char>((r >> 16) % 50 == 0 ? 255 : (r >> 24) % 101);
    }
    sq.write(bases.data(), static_cast<std::streamsize>(n));
    cs.write(scores.data(), static_cast<std::streamsize>(n));
  }
  return 0;
}
