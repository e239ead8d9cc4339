#pragma once
// Watching a download while it runs: the window shows how far it has come
// and may ask to stop it.

#include <cstdint>

namespace korvan {

class TransferMonitor {
 public:
  virtual ~TransferMonitor() = default;
  // Called every few tens of milliseconds while the transfer runs, with the
  // bytes received so far and the total (0 while unknown). False asks to
  // stop.
  virtual bool Progress(std::uint64_t received, std::uint64_t total) = 0;
};

}  // namespace korvan
