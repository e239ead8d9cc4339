#pragma once
// A bare TCP listener on 127.0.0.1 that takes every connection and keeps
// what arrives, answering nothing: it stands where a proxy named in the
// environment would be, to show what would reach it.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace korvan::testing {

class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // "http://127.0.0.1:PORT"
  std::string address() const;
  // Everything received so far, from every connection.
  std::string received();

 private:
  void Serve();

  int socket_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::string received_;
  std::thread thread_;
};

}  // namespace korvan::testing
