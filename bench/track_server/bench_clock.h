#pragma once
// The clocks the display server's benchmarks read.

#include <chrono>
#include <ctime>

namespace track_server_bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of this process, which a machine busy with other work
// stretches far less than the time on the clock.
inline double cpu_ms() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace track_server_bench
