// Writes a BAR signal file that looks like a ChIP-seq coverage: a noisy
// background and, where asked, peaks. Used for the demo's signal and for the
// benchmark's large file.
//
//   make_signal_bar OUT POINTS STEP SEED SEQ[:PEAK:HEIGHT[:PEAK:HEIGHT...]]...
//
// Each sequence gets POINTS points at positions STEP, 2*STEP, ...; each peak
// adds a bell of the given height and about 150 bp wide around its position.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bar_writer.h"

using namespace track_server_test;

namespace {

struct Peak {
  double position;
  double height;
};

BarSeq make_sequence(const std::string& spec, long points, long step, std::mt19937& rng) {
  std::stringstream in(spec);
  std::string name, field;
  std::getline(in, name, ':');
  std::vector<Peak> peaks;
  while (std::getline(in, field, ':')) {
    std::string height;
    std::getline(in, height, ':');
    peaks.push_back({std::stod(field), std::stod(height)});
  }
  std::exponential_distribution<double> noise(3.0);
  BarSeq seq{name, {}, {}};
  seq.points.reserve(static_cast<std::size_t>(points));
  for (long i = 1; i <= points; ++i) {
    const double pos = static_cast<double>(i * step);
    double v = noise(rng);
    for (const Peak& p : peaks) v += p.height * std::exp(-std::pow((pos - p.position) / 150.0, 2));
    seq.points.push_back({static_cast<std::int32_t>(i * step), static_cast<float>(v)});
  }
  return seq;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::cerr << "usage: make_signal_bar OUT POINTS STEP SEED SEQ[:PEAK:HEIGHT...]...\n";
    return 2;
  }
  const long points = std::atol(argv[2]);
  const long step = std::atol(argv[3]);
  std::mt19937 rng(static_cast<unsigned>(std::atol(argv[4])));
  if (points <= 0 || step <= 0 || points * step > 2147483647L) {
    std::cerr << "make_signal_bar: POINTS and STEP must be positive and their product an int32\n";
    return 2;
  }
  BarSpec spec;
  for (int i = 5; i < argc; ++i) spec.sequences.push_back(make_sequence(argv[i], points, step, rng));
  std::ofstream out(argv[1], std::ios::binary);
  out << bar_bytes(spec);
  return out.good() ? 0 : 1;
}
