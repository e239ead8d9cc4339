#pragma once

#include <cstddef>

#include <httplib.h>

namespace track_server {

// cpp-httplib 0.11.4 bounds the request line and each header line (8 KiB)
// but not the number of header lines, and its read timeout applies to each
// read, so a client could grow one request without end or trickle it in for
// ever. This server reads every connection through a stream that allows each
// request a fixed number of bytes and a fixed time; past either the read
// fails, the library answers 400 and the connection is closed.
class BoundedServer : public httplib::Server {
 public:
  BoundedServer(std::size_t max_request_bytes, int request_deadline_ms)
      : max_request_bytes_(max_request_bytes), request_deadline_ms_(request_deadline_ms) {}

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool wait_for_request(socket_t sock) const;

  const std::size_t max_request_bytes_;
  const int request_deadline_ms_;
};

}  // namespace track_server
