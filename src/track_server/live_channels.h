#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <httplib.h>

namespace track_server {

// The event streams of the open pages. The workbench's show request goes to
// the newest page that is still connected, which then goes to the address;
// so one browser window is reused while one is open.
class LiveChannels {
 public:
  struct Limits {
    std::size_t max_open = 4;  // each open stream holds a worker
    std::chrono::milliseconds step{250};
    std::chrono::milliseconds keep_alive{15000};
    std::chrono::milliseconds delivery{1000};  // how long a show request waits for the page
  };

  LiveChannels() = default;
  explicit LiveChannels(Limits limits) : limits_(limits) {}

  // Answers an event-stream request: the stream stays open and carries what
  // show() sends. sock is the connection, watched for the client leaving.
  void attach(httplib::Response& res, socket_t sock);

  // Sends a page address (a path of this server) to the newest open page;
  // true when a page took it.
  bool show(const std::string& path);

  std::size_t open_count();

 private:
  struct Channel {
    socket_t sock;
    std::deque<std::string> outbox;
    bool closing = false;  // a newer page took over; say goodbye and end
    bool ended = false;
    std::uint64_t sent = 0;  // events written to the client
  };
  using Handle = std::shared_ptr<Channel>;

  bool next(const Handle& ch, httplib::DataSink& sink, std::chrono::steady_clock::time_point& quiet_since);
  void detach(const Handle& ch);

  const Limits limits_{};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::list<Handle> channels_;  // oldest first
};

}  // namespace track_server
