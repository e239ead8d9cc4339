// Times the views of one signal file as the server makes them: the first
// (reading and indexing the file) and then views of random 1 Mb regions of
// its first sequence (finding the points and drawing them).
//
//   signal_view_bench FILE.bar [VIEWS]
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>

#include "bar_cache.h"
#include "bench_clock.h"
#include "signal_svg.h"

using namespace track_server;
using namespace track_server_bench;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: signal_view_bench FILE.bar [VIEWS]\n";
    return 2;
  }
  const std::string path = argv[1];
  const int views = argc > 2 ? std::atoi(argv[2]) : 200;
  BarCache cache;

  const double cpu_start = cpu_ms();
  auto start = Clock::now();
  BarEntry entry = cache.get(path);
  if (!entry.read->signal || entry.read->signal->sequences.empty()) {
    std::cerr << "cannot draw " << path << ": " << entry.read->error << "\n";
    return 1;
  }
  const BarSequence& seq = entry.read->signal->sequences.front();
  GenomeRegion first{seq.name, 1, 1000000};
  std::size_t bytes = render_signal_svg("bench", &seq, first).size();
  const double first_ms = ms_since(start);
  const double first_cpu = cpu_ms() - cpu_start;

  const std::int64_t last = seq.position(seq.count - 1);
  std::mt19937_64 rng(1);
  std::uniform_int_distribution<std::int64_t> where(1, std::max<std::int64_t>(1, last - 1000000));
  double worst = 0, total = 0;
  const double views_cpu_start = cpu_ms();
  for (int i = 0; i < views; ++i) {
    const std::int64_t s = where(rng);
    auto t = Clock::now();
    BarEntry again = cache.get(path);  // the stamp check each view makes
    bytes += render_signal_svg("bench", again.read->signal->find(seq.name), {seq.name, s, s + 999999}).size();
    const double ms = ms_since(t);
    worst = std::max(worst, ms);
    total += ms;
  }
  const double views_cpu = cpu_ms() - views_cpu_start;
  std::cout << "points: " << entry.read->signal->points() << "\n"
            << "first view (read, index, draw): " << first_ms << " ms (processor " << first_cpu << " ms)\n"
            << "later 1 Mb views: mean " << total / views << " ms (processor " << views_cpu / views
            << " ms), worst " << worst << " ms over " << views << " views\n"
            << "(" << bytes << " bytes of SVG)\n";
  return first_ms <= 1000 && worst <= 20 ? 0 : 1;
}
