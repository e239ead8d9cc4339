#pragma once

#include <cstddef>

#include <httplib.h>

namespace track_server {

struct ServerLimits {
  std::size_t max_request_bytes = 64 * 1024;  // request line, headers and body together
  int request_deadline_ms = 10000;
  std::size_t workers = 16;
  std::size_t max_idle_connections = 10000;
};

// cpp-httplib 0.11.4 bounds the request line and each header line (8 KiB)
// but not the number of header lines, and its read timeout applies to each
// read, so a client could grow one request without end or trickle it in for
// ever. This server reads every connection through a stream that allows each
// request a fixed number of bytes and a fixed time; past either the read
// fails, the library answers 400 and the connection is closed.
//
// The library also gives every connection a worker for as long as it is
// open, so idle clients would starve the rest. Here a connection holds a
// worker only while a request is being read or answered; between requests
// it waits with the idle ones (see IdleConnections).
class BoundedServer : public httplib::Server {
 public:
  explicit BoundedServer(const ServerLimits& limits);

  // The library listens with a backlog of 5, too short for a burst of
  // clients; call after binding.
  void widen_backlog();

  // The connection the calling worker is answering, for handlers that keep
  // a stream open and must notice when the client goes away.
  static socket_t serving_socket();

  class ConnectionQueue;

 private:
  bool process_and_close_socket(socket_t sock) override;
  // Answers the requests of one connection while they come without delay,
  // then parks it or closes it.
  void serve(socket_t sock, std::size_t requests_left);

  const ServerLimits limits_;
  ConnectionQueue* queue_ = nullptr;  // made and destroyed by the library's accept loop
};

}  // namespace track_server
