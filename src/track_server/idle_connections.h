#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <httplib.h>

namespace track_server {

// Connections that wait for their next request, watched by one thread
// instead of each holding a worker: a thousand idle clients then cost file
// descriptors, not the workers that answer everybody else. A connection
// that sends something goes back to the workers; one that stays silent past
// its deadline, or hangs up, is closed.
class IdleConnections {
 public:
  using Clock = std::chrono::steady_clock;
  // Called, on the watching thread, with a connection that has bytes to read.
  using Ready = std::function<void(socket_t sock, std::size_t requests_left)>;

  IdleConnections(std::size_t max_parked, Ready ready);
  ~IdleConnections();
  IdleConnections(const IdleConnections&) = delete;
  IdleConnections& operator=(const IdleConnections&) = delete;

  // Takes the connection over; when too many wait already, or the watcher
  // has stopped, it is closed at once.
  void park(socket_t sock, Clock::time_point deadline, std::size_t requests_left);

  // Closes every waiting connection and ends the watching thread.
  void stop();

 private:
  struct Parked {
    Clock::time_point deadline;
    std::size_t requests_left;
  };
  void watch();
  void expire(Clock::time_point now);

  const std::size_t max_parked_;
  const Ready ready_;
  int epoll_fd_ = -1;
  int wake_fd_ = -1;
  std::mutex mutex_;
  std::unordered_map<socket_t, Parked> parked_;
  std::atomic<bool> stopped_{false};
  std::thread thread_;
};

}  // namespace track_server
