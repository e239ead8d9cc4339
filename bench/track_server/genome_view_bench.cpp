// Times genome pages as the server makes them, in process: the first view of
// a fresh server and then views of random 1 Mb regions (each page drawn
// anew), of two sessions in the same run: BASE (what the page held before,
// four signal tracks) and FULL (the same with gene, conservation and DNA
// tracks). Exits 1 when FULL takes more than twice BASE's processor time per
// later view.
//
//   genome_view_bench SESSIONS BASE FULL LENGTH [VIEWS]
#include <cstdlib>
#include <iostream>
#include <random>

#include "bench_clock.h"
#include "genome_region.h"
#include "session_store.h"

using namespace track_server;
using namespace track_server_bench;

namespace {

struct Timing {
  double first_ms = 0, first_cpu = 0, mean_ms = 0, worst_ms = 0, cpu_per_view = 0;
  std::size_t bytes = 0;
};

Timing time_session(const std::string& sessions, const std::string& name, std::int64_t length, int views) {
  SessionStore store(sessions);  // fresh: nothing read yet
  Timing t;
  double cpu = cpu_ms();
  auto start = Clock::now();
  Page first = store.show(name, false);
  t.first_ms = ms_since(start);
  t.first_cpu = cpu_ms() - cpu;
  if (first.status != 200) {
    std::cerr << name << ": status " << first.status << "\n";
    std::exit(1);
  }
  std::mt19937_64 rng(7);  // the same regions for every session
  std::uniform_int_distribution<std::int64_t> where(1, length - 1000000);
  cpu = cpu_ms();
  double total = 0;
  for (int i = 0; i < views; ++i) {
    const std::int64_t s = where(rng);
    auto view = Clock::now();
    Page page = store.show(name, false, format_region({"chr1", s, s + 999999}));
    const double ms = ms_since(view);
    t.worst_ms = std::max(t.worst_ms, ms);
    total += ms;
    t.bytes += page.html->size();
  }
  t.cpu_per_view = (cpu_ms() - cpu) / views;
  t.mean_ms = total / views;
  return t;
}

void print(const std::string& label, const Timing& t) {
  std::cout << label << ": first view " << t.first_ms << " ms (processor " << t.first_cpu << " ms); later 1 Mb views mean "
            << t.mean_ms << " ms, worst " << t.worst_ms << " ms, processor " << t.cpu_per_view << " ms each ("
            << t.bytes << " bytes of pages)\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: genome_view_bench SESSIONS BASE FULL LENGTH [VIEWS]\n";
    return 2;
  }
  const std::int64_t length = std::atoll(argv[4]);
  const int views = argc > 5 ? std::atoi(argv[5]) : 200;
  const Timing base = time_session(argv[1], argv[2], length, views);
  const Timing full = time_session(argv[1], argv[3], length, views);
  print(argv[2], base);
  print(argv[3], full);
  const double ratio = full.cpu_per_view / base.cpu_per_view;
  std::cout << "later views, processor time: " << ratio << "x the signal-only page (goal at most 2x); clock: "
            << full.mean_ms / base.mean_ms << "x\n";
  return ratio <= 2 ? 0 : 1;
}
