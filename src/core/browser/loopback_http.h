#pragma once
// One plain HTTP exchange with the display server on the loopback interface,
// bounded by a deadline, so that a server that hangs cannot freeze the
// workbench.

#include <chrono>
#include <string>

namespace korvan {

struct LoopbackReply {
  bool connected = false;  // something listens on the port
  bool answered = false;   // and an HTTP status line came back
  int status = 0;
  std::string head;       // the status line and headers, up to the empty line
};

// Sends the request (whole, with its head and body) to 127.0.0.1:port and
// reads the head of the answer.
LoopbackReply LoopbackExchange(int port, const std::string& request, std::chrono::milliseconds timeout);

}  // namespace korvan
