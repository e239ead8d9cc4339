/*
 * Serves HTTP through cpp-httplib with a byte and time allowance per request, and without holding
 * a worker while a connection is idle. process_and_close_socket either serves a new connection at
 * once or parks it. IdleConnections hands a parked socket back to the worker pool when it becomes
 * readable. serve then answers requests through a BudgetStream while they arrive without delay,
 * and afterwards parks or closes the socket. ConnectionQueue, installed through new_task_queue,
 * holds both the pool and the idle set.
 */
#include "bounded_server.h"

#include "idle_connections.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace track_server {

namespace {

using Clock = std::chrono::steady_clock;

// Converts the library's seconds and microseconds timeouts to milliseconds for poll.
int to_ms(time_t sec, time_t usec) { return static_cast<int>(sec * 1000 + usec / 1000); }

bool wait_ready(socket_t sock, short events, int timeout_ms) {
  pollfd p{sock, events, 0};
  int n;
  do {
    // poll is retried on EINTR. Hang-up or error counts as ready, so the following read or send
    // reports the failure instead of waiting. A timeout of 0 only checks.
    n = ::poll(&p, 1, timeout_ms);
  } while (n < 0 && errno == EINTR);
  return n > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
}

void address_of(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_in addr{};
  socklen_t len = sizeof(addr);
  int rc = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&addr), &len)
                : ::getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
  // Only IPv4 addresses are filled in; otherwise ip and port are left as they were.
  if (rc != 0 || addr.sin_family != AF_INET) return;
  char text[INET_ADDRSTRLEN] = {};
  if (::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof(text))) ip = text;
  port = ntohs(addr.sin_port);
}

// A buffered socket stream with a byte and time allowance per request. The
// library reads request lines a byte at a time, hence the buffer.
class BudgetStream : public httplib::Stream {
 public:
  BudgetStream(socket_t sock, int read_timeout_ms, int write_timeout_ms)
      : sock_(sock), read_timeout_ms_(read_timeout_ms), write_timeout_ms_(write_timeout_ms) {}

  void start_request(std::size_t bytes, int deadline_ms) {
    // Called before each request, so the allowance and deadline apply per request, not per
    // connection.
    allowance_ = bytes;
    deadline_ = Clock::now() + std::chrono::milliseconds(deadline_ms);
  }
  bool exhausted() const { return allowance_ == 0 || Clock::now() >= deadline_; }
  bool has_buffered() const { return begin_ < end_; }

  bool is_readable() const override { return has_buffered() || wait_ready(sock_, POLLIN, read_wait_ms()); }
  bool is_writable() const override { return wait_ready(sock_, POLLOUT, write_timeout_ms_); }

  ssize_t read(char* ptr, size_t size) override {
    if (exhausted()) return -1;
    if (!has_buffered() && !fill()) return -1;
    // n is also capped by the allowance, so a request never reads past it: 10 bytes left with 16
    // KiB buffered gives 10.
    size_t n = std::min({size, end_ - begin_, allowance_});
    std::memcpy(ptr, buf_ + begin_, n);
    begin_ += n;
    allowance_ -= n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do {
      // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE. A partial
      // send is returned as its count.
      n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { address_of(sock_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { address_of(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  int read_wait_ms() const {
    // Waits at most the read timeout and never past the request deadline. Once the deadline has
    // passed the wait is 0, so poll only checks.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    return static_cast<int>(std::max<long long>(0, std::min<long long>(left, read_timeout_ms_)));
  }

  bool fill() {
    if (!wait_ready(sock_, POLLIN, read_wait_ms())) return false;
    ssize_t n;
    do {
      n = ::recv(sock_, buf_, sizeof(buf_), 0);
    } while (n < 0 && errno == EINTR);
    // A receive of 0 (the peer closed) or an error ends the fill.
    if (n <= 0) return false;
    begin_ = 0;
    end_ = static_cast<size_t>(n);
    return true;
  }

  socket_t sock_;
  int read_timeout_ms_;
  int write_timeout_ms_;
  std::size_t allowance_ = 0;
  Clock::time_point deadline_{};
  char buf_[16 * 1024];
  size_t begin_ = 0;
  size_t end_ = 0;
};

// The socket each worker thread is answering, read by serving_socket. It is INVALID_SOCKET while
// the worker has none.
thread_local socket_t serving = INVALID_SOCKET;

}  // namespace

// The library's worker pool, and the idle connections that go back to it
// when they have something to say.
class BoundedServer::ConnectionQueue : public httplib::TaskQueue {
 public:
  ConnectionQueue(BoundedServer& server, const ServerLimits& limits)
      : pool_(limits.workers), idle_(limits.max_idle_connections, [this, &server](socket_t sock, std::size_t left) {
          // A parked socket that turns readable goes back to the worker pool with its remaining
          // request count.
          pool_.enqueue([&server, sock, left] { server.serve(sock, left); });
        }) {}

  void enqueue(std::function<void()> fn) override { pool_.enqueue(std::move(fn)); }
  void shutdown() override {
    // The idle set is stopped first, before the pool it feeds.
    idle_.stop();
    pool_.shutdown();
  }
  void park(socket_t sock, IdleConnections::Clock::time_point deadline, std::size_t left) {
    idle_.park(sock, deadline, left);
  }

 private:
  httplib::ThreadPool pool_;
  IdleConnections idle_;
};

BoundedServer::BoundedServer(const ServerLimits& limits) : limits_(limits) {
  new_task_queue = [this] {
    // The pointer is kept so that connections can be parked in this queue.
    queue_ = new ConnectionQueue(*this, limits_);
    return queue_;
  };
}

void BoundedServer::widen_backlog() {
  // Listening again on the bound socket only raises its backlog.
  if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

socket_t BoundedServer::serving_socket() { return serving; }

bool BoundedServer::process_and_close_socket(socket_t sock) {
  // The library writes the head and the body of an answer separately; with
  // Nagle's algorithm the body would wait for the delayed ACK of the head.
  int yes = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
  // A new connection may take as long to begin its request as a request may
  // take in all.
  if (!wait_ready(sock, POLLIN, 0)) {
    // Parked with the full keep-alive count. Both paths hand the socket on, and serve closes or
    // parks it itself.
    queue_->park(sock, Clock::now() + std::chrono::milliseconds(limits_.request_deadline_ms), keep_alive_max_count_);
    return true;
  }
  serve(sock, keep_alive_max_count_);
  return true;
}

void BoundedServer::serve(socket_t sock, std::size_t requests_left) {
  // A fresh stream per call, with an empty buffer. This is why parking happens only after a break
  // on an empty buffer, so no received bytes are lost.
  BudgetStream strm(sock, to_ms(read_timeout_sec_, read_timeout_usec_), to_ms(write_timeout_sec_, write_timeout_usec_));
  serving = sock;
  bool keep = false;
  for (; requests_left > 0 && svr_sock_ != INVALID_SOCKET; --requests_left) {
    strm.start_request(limits_.max_request_bytes, limits_.request_deadline_ms);
    bool closed = false;
    // requests_left == 1 makes this the connection's last request. A request that spent its
    // allowance or deadline also ends the connection, since the stream can no longer read.
    keep = process_request(strm, requests_left == 1, closed, nullptr) && !closed && !strm.exhausted();
    if (!keep) break;
    // The next request waits with the idle connections unless it is here.
    if (!strm.has_buffered() && !wait_ready(sock, POLLIN, 0)) break;
  }
  // Cleared before parking, so serving_socket never reports a parked connection.
  serving = INVALID_SOCKET;
  // keep with more than one request left means the loop broke only because nothing was waiting.
  // requests_left still counts the request just answered, hence the - 1.
  if (keep && requests_left > 1 && svr_sock_ != INVALID_SOCKET) {
    queue_->park(sock, Clock::now() + std::chrono::seconds(keep_alive_timeout_sec_), requests_left - 1);
    return;
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
}

}  // namespace track_server
