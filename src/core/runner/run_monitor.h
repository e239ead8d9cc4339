#pragma once
// Watching a tool while it runs: the window shows the elapsed time and the
// output as it comes, and may ask to end the tool.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvan {

// The most live output a monitor is given at once, and keeps.
inline constexpr std::size_t kLiveOutputBytes = 64 * 1024;

class RunMonitor {
 public:
  virtual ~RunMonitor() = default;
  // Called every few tens of milliseconds while the tool runs, with the
  // seconds since it started and the output captured since the
  // last call: only its last kLiveOutputBytes when more came, so a tool that
  // prints faster than a window can show costs no memory. False asks to end
  // the tool.
  virtual bool Progress(double seconds, std::string_view newOutput) = 0;
  // Where the tool runs ("on this computer", "on Slurm, job 42"), each time
  // that becomes known.
  virtual void ShowPlace(const std::string& place) { (void)place; }
};

}  // namespace korvan
