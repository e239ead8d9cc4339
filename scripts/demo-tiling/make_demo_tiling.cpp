// Writes the demo's tiling-array dataset with our CEL and BPMAP writers:
// two libraries on the demo genome (A: chr1, PM/MM probes; B: chr2,
// PM-only), four samples (two ChIP, two input) of one array per library,
// and the truth: about ten planted enriched regions.
//
// A probe is 25 bases every 35 bp, none over repeat-masked (lower-case)
// bases. Its log2 intensity is a background of 7 plus a probe effect (the
// GC count and a fixed per-probe term), an array offset, for ChIP the
// planted enrichment (a trapezoid over the region), and noise; MM cells
// sit below their PM and take a third of the enrichment. Each array has a
// few masked cells and a few outlier cells (saturated). The same bytes
// every time: a fixed seed, mt19937_64 and our own Box-Muller.
//   make_demo_tiling GENOME_FASTA_FOLDER DEMO_FOLDER [COLS_A COLS_B]
// COLS_A and COLS_B (default 100 and 80, the demo's) set the arrays'
// widths; a larger genome needs wider arrays, as cell coordinates stay
// below 32,768.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "formats/bpmap_writer.h"
#include "formats/cel_writer.h"
#include "formats/format_error.h"

using namespace korvan::formats;

namespace {

constexpr int kProbeLength = 25;
constexpr int kStep = 35;

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  double Normal() {
    const double u = std::max(Uniform(), 1e-300), v = Uniform();
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Uniform() * static_cast<double>(n)); }

 private:
  std::mt19937_64 engine_;
};

std::string ReadFasta(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line, bases;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '>') bases += line;
  }
  return bases;
}

struct Region {
  std::string chromosome;
  int start, end;  // 1-based, inclusive
  double height;   // log2 enrichment at the top
};

// The trapezoid: full height over the middle two thirds, falling to zero at
// the ends.
double Enrichment(const std::vector<Region>& regions, const std::string& chromosome, int position) {
  for (const auto& r : regions) {
    if (r.chromosome != chromosome || position < r.start || position > r.end) continue;
    const double half = (r.end - r.start) / 2.0, fromEdge = half - std::abs(position - (r.start + half));
    return r.height * std::min(1.0, fromEdge / (half / 3.0));
  }
  return 0;
}

std::vector<Region> PlantRegions(Random& random, const std::string& chromosome, int length, int count,
                                 const std::string& bases) {
  std::vector<Region> regions;
  while (static_cast<int>(regions.size()) < count) {
    const int width = 600 + static_cast<int>(random.Below(1000));
    const int start = 5000 + static_cast<int>(random.Below(static_cast<std::size_t>(length - 10000 - width)));
    const Region r{chromosome, start, start + width - 1, 1.2 + 1.8 * random.Uniform()};
    const bool apart = std::none_of(regions.begin(), regions.end(), [&](const Region& o) {
      return r.start < o.end + 5000 && o.start < r.end + 5000;
    });
    // Mostly unmasked, so that the region holds probes.
    const auto masked = std::count_if(bases.begin() + r.start - 1, bases.begin() + r.end,
                                      [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    if (apart && masked < width / 10) regions.push_back(r);
  }
  return regions;
}

struct Library {
  std::string chromosome;
  bool pmOnly;
  BpmapFile bpmap;
  std::int32_t cols, rows;
  std::vector<double> probeEffect, mmEffect, enrichment;
};

Library Tile(Random& random, const std::string& chromosome, const std::string& bases, bool pmOnly,
             std::int32_t cols, const std::vector<Region>& regions) {
  Library library{chromosome, pmOnly, {}, cols, 0, {}, {}, {}};
  BpmapSequence sequence{chromosome, "Demo", "demo_genome", {{"Tiling", std::to_string(kStep)}}, pmOnly, {}};
  std::vector<int> starts;
  for (int start = 0; start + kProbeLength <= static_cast<int>(bases.size()); start += kStep) {
    const std::string probe = bases.substr(static_cast<std::size_t>(start), kProbeLength);
    if (std::all_of(probe.begin(), probe.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); })) {
      starts.push_back(start);
    }
  }
  // Probes lie on the array in an order unrelated to the genome: rows of PM
  // (and the MM row under each) filled in shuffled slot order.
  const std::size_t slotsPerRow = static_cast<std::size_t>(cols);
  const std::size_t slotRows = (starts.size() + slotsPerRow - 1) / slotsPerRow + 1;
  library.rows = static_cast<std::int32_t>(slotRows * (pmOnly ? 1 : 2));
  std::vector<std::size_t> slots(slotRows * slotsPerRow);
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = i;
  for (std::size_t i = slots.size() - 1; i > 0; --i) std::swap(slots[i], slots[random.Below(i + 1)]);
  for (std::size_t p = 0; p < starts.size(); ++p) {
    const std::string probe = bases.substr(static_cast<std::size_t>(starts[p]), kProbeLength);
    const auto x = static_cast<std::uint32_t>(slots[p] % slotsPerRow);
    const auto row = static_cast<std::uint32_t>(slots[p] / slotsPerRow);
    const std::uint32_t y = pmOnly ? row : 2 * row;
    sequence.probes.push_back({x, y, pmOnly ? 0 : x, pmOnly ? 0 : y + 1, probe, 1.0f,
                               static_cast<std::uint32_t>(starts[p]), 1});
    const auto gc = std::count_if(probe.begin(), probe.end(), [](char c) { return c == 'G' || c == 'C'; });
    library.probeEffect.push_back(0.15 * (static_cast<double>(gc) - 12.5) + 0.6 * random.Normal());
    library.mmEffect.push_back(0.3 * random.Normal());
    library.enrichment.push_back(Enrichment(regions, chromosome, starts[p] + kProbeLength / 2 + 1));
  }
  library.bpmap = {3, {sequence}};
  return library;
}

CelFile Array(Random& random, const Library& library, bool chip) {
  CelFile cel;
  cel.cols = library.cols;
  cel.rows = library.rows;
  cel.algorithm = "Percentile";
  cel.parameters = "Percentile:75;CellMargin:2;OutlierHigh:1.500;OutlierLow:1.004";
  const std::size_t n = cel.cellCount();
  std::vector<double> log2(n);
  for (auto& value : log2) value = 6.5 + 0.5 * random.Normal();
  const double offset = 0.3 * random.Normal();
  const auto& probes = library.bpmap.sequences[0].probes;
  for (std::size_t p = 0; p < probes.size(); ++p) {
    const double e = chip ? library.enrichment[p] : 0.0;
    log2[cel.index({static_cast<std::int32_t>(probes[p].x), static_cast<std::int32_t>(probes[p].y)})] =
        7.0 + library.probeEffect[p] + offset + e + 0.25 * random.Normal();
    if (!library.pmOnly) {
      log2[cel.index({static_cast<std::int32_t>(probes[p].mmX), static_cast<std::int32_t>(probes[p].mmY)})] =
          6.3 + 0.5 * library.probeEffect[p] + library.mmEffect[p] + offset + e / 3 + 0.25 * random.Normal();
    }
  }
  for (int i = 0; i < 8; ++i) {
    cel.masks.push_back({static_cast<std::int32_t>(random.Below(static_cast<std::size_t>(cel.cols))),
                         static_cast<std::int32_t>(random.Below(static_cast<std::size_t>(cel.rows)))});
    const CelCell outlier{static_cast<std::int32_t>(random.Below(static_cast<std::size_t>(cel.cols))),
                          static_cast<std::int32_t>(random.Below(static_cast<std::size_t>(cel.rows)))};
    cel.outliers.push_back(outlier);
    log2[cel.index(outlier)] = 15.5;
  }
  for (const double value : log2) {
    const float intensity = static_cast<float>(std::round(std::clamp(std::exp2(value), 20.0, 60000.0) * 10) / 10);
    cel.intensities.push_back(intensity);
    cel.stdevs.push_back(static_cast<float>(std::round(intensity) / 10));
    cel.pixels.push_back(16);
  }
  return cel;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::cerr << "usage: make_demo_tiling GENOME_FASTA_FOLDER DEMO_FOLDER [COLS_A COLS_B]\n";
    return 2;
  }
  const std::string genome = argv[1], demo = argv[2];
  const std::int32_t colsA = argc == 5 ? std::stoi(argv[3]) : 100, colsB = argc == 5 ? std::stoi(argv[4]) : 80;
  try {
    Random random(20261217);
    const std::string chr1 = ReadFasta(genome + "/chr1.fa"), chr2 = ReadFasta(genome + "/chr2.fa");
    std::vector<Region> regions = PlantRegions(random, "chr1", static_cast<int>(chr1.size()), 6, chr1);
    const auto onChr2 = PlantRegions(random, "chr2", static_cast<int>(chr2.size()), 4, chr2);
    regions.insert(regions.end(), onChr2.begin(), onChr2.end());
    const Library a = Tile(random, "chr1", chr1, false, colsA, regions);
    const Library b = Tile(random, "chr2", chr2, true, colsB, regions);
    WriteBpmap(demo + "/tiling/bpmap/demo_A.bpmap", a.bpmap);
    WriteBpmap(demo + "/tiling/bpmap/demo_B.bpmap", b.bpmap);
    // Library A's arrays in the binary layout, one input in the text
    // layout; library B's in the generic layout.
    const struct {
      const char* name;
      bool chip;
    } samples[] = {{"chip1", true}, {"chip2", true}, {"input1", false}, {"input2", false}};
    for (const auto& sample : samples) {
      const CelFormat formatA = std::string(sample.name) == "input2" ? CelFormat::Text3 : CelFormat::Binary4;
      WriteCel(demo + "/tiling/cel/" + sample.name + "_A.cel", Array(random, a, sample.chip), formatA);
      WriteCel(demo + "/tiling/cel/" + sample.name + "_B.cel", Array(random, b, sample.chip), CelFormat::Generic);
    }
    std::sort(regions.begin(), regions.end(), [](const Region& x, const Region& y) {
      return std::tie(x.chromosome, x.start) < std::tie(y.chromosome, y.start);
    });
    std::ofstream truth(demo + "/tiling_truth.cod");
    truth << "#id\tchr\tstart\tend\tstrand\tlog2_enrichment\n";
    int id = 0;
    for (const auto& r : regions) {
      truth << "planted" << ++id << "\t" << r.chromosome << "\t" << r.start << "\t" << r.end << "\t+\t"
            << std::round(r.height * 100) / 100 << "\n";
    }
    std::cout << a.bpmap.sequences[0].probes.size() << " probes on chr1, " << b.bpmap.sequences[0].probes.size()
              << " on chr2, " << regions.size() << " planted regions\n";
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
