#pragma once
// Where a run's capture file and log record go. Without these, straight
// into the working folder's output.tmp and commands.log; a batch that runs
// several tools at once gives each run a capture file of its own and keeps
// each record whole for the one thread that writes the logs.

#include <string>

namespace korvan {

class RunRecords {
 public:
  virtual ~RunRecords() = default;
  // The capture file of a run whose working folder is given (ends with '/').
  virtual std::string CapturePath(const std::string& workingFolder) = 0;
  // Appends the text to the log; false when it cannot be kept.
  virtual bool Append(const std::string& logPath, const std::string& text) = 0;
};

}  // namespace korvan
