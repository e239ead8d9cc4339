#pragma once
// Watching a tool while it runs: the window shows the elapsed time and the
// output as it comes, and may ask to end the tool.

#include <string_view>

namespace korvan {

class RunMonitor {
 public:
  virtual ~RunMonitor() = default;
  // Called every few tens of milliseconds while the tool runs, with the
  // seconds since it started and the standard output captured since the
  // last call. False asks to end the tool.
  virtual bool Progress(double seconds, std::string_view newOutput) = 0;
};

}  // namespace korvan
