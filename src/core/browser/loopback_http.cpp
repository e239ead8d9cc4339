/*
 * Performs one short HTTP exchange with the display server on the loopback address over a
 * non-blocking socket. It connects, sends the whole request, and reads up to the blank line that
 * ends the headers, all bounded by one deadline computed once from the timeout. Every wait goes
 * through poll with the milliseconds still left, so the whole exchange stays near the timeout.
 * Only the head is kept, and the socket closes when the exchange returns.
 */
#include "browser/loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "browser/session_url.h"
#include "text/text.h"

namespace korvan {
namespace {

using Clock = std::chrono::steady_clock;

// Limits how much of a head that never ends is read. The check comes before each read, so the head
// can end up to one 4 KiB read past 16 KiB.
constexpr std::size_t kMaxHeadBytes = 16 * 1024;

// A deadline already past gives 0, which makes poll return at once rather than block.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for the socket to become ready for the events; false on timeout.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  pollfd entry{fd, events, 0};
  int ready = 0;
  // poll is retried with the time that remains when a signal interrupts it. A timeout or any other
  // error gives false.
  while ((ready = poll(&entry, 1, MillisecondsLeft(deadline))) < 0 && errno == EINTR) {
  }
  return ready > 0;
}

class Socket {
 public:
  // The socket is non-blocking so that connect and send can be bounded by poll. A failed socket()
  // leaves fd_ negative, which LoopbackExchange checks.
  Socket() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool Connect(const Socket& socket, int port, Clock::time_point deadline) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, std::string(kDisplayServerHost).c_str(), &address.sin_addr);
  // connect may finish at once. Otherwise EINPROGRESS means waiting until the socket can be
  // written, and SO_ERROR then tells whether the connection was made or refused.
  if (connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
  if (errno != EINPROGRESS || !WaitFor(socket.fd(), POLLOUT, deadline)) return false;
  int error = 0;
  socklen_t length = sizeof error;
  return getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool SendAll(const Socket& socket, const std::string& bytes, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL makes a peer that has closed give an EPIPE error rather than a SIGPIPE signal.
    const ssize_t wrote = send(socket.fd(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (wrote > 0) {
      sent += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else if (wrote < 0 && errno == EAGAIN && WaitFor(socket.fd(), POLLOUT, deadline)) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// The status line and headers, up to the empty line that ends them.
std::string ReadHead(const Socket& socket, Clock::time_point deadline) {
  std::string head;
  char buffer[4096];
  // Stops at the blank line, at the size limit, at the deadline or when the peer closes. Whatever
  // arrived is returned, possibly partial.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHeadBytes) {
    if (!WaitFor(socket.fd(), POLLIN, deadline)) break;
    const ssize_t got = recv(socket.fd(), buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  return head;
}

// Parses the number after the first space. It gives 0 with no space or no digits; "HTTP/1.1 404
// Not Found" gives 404.
int StatusOf(std::string_view head) {
  // "HTTP/1.1 200 OK"
  const std::size_t blank = head.find(' ');
  if (blank == std::string_view::npos) return 0;
  int status = 0;
  std::from_chars(head.data() + blank + 1, head.data() + head.size(), status);
  return status;
}

}  // namespace

LoopbackReply LoopbackExchange(int port, const std::string& request, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  Socket socket;
  // A socket that cannot be made, or a connection that fails, gives a reply with connected false,
  // meaning nothing listens.
  if (socket.fd() < 0 || !Connect(socket, port, deadline)) return {};
  LoopbackReply reply;
  reply.connected = true;
  // A failed send keeps connected true but leaves answered false.
  if (!SendAll(socket, request, deadline)) return reply;
  reply.head = ReadHead(socket, deadline);
  // A peer that sends anything other than "HTTP/" first, or nothing before the deadline, counts as
  // not having answered.
  reply.answered = StartsWith(reply.head, "HTTP/");
  if (reply.answered) reply.status = StatusOf(reply.head);
  return reply;
}

}  // namespace korvan
