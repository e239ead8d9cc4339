/*
 * A single watcher thread waits on an epoll set that holds the parked sockets and an eventfd used
 * to wake it. park registers each socket one-shot under the mutex, and watch removes a readable
 * socket from the map and the set before handing it to ready_. expire closes sockets that are past
 * their deadline on every pass. stop sets the flag, wakes the thread through the eventfd, joins it
 * and then closes whatever is still parked.
 */
#include "idle_connections.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace track_server {

namespace {

constexpr int kExpiryStepMs = 200;
constexpr int kEventsPerWait = 64;

void close_connection(socket_t sock) {
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
}

}  // namespace

IdleConnections::IdleConnections(std::size_t max_parked, Ready ready)
    : max_parked_(max_parked), ready_(std::move(ready)) {
  epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = wake_fd_;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &ev);
  thread_ = std::thread([this] { watch(); });
}

IdleConnections::~IdleConnections() {
  stop();
  ::close(wake_fd_);
  ::close(epoll_fd_);
}

void IdleConnections::park(socket_t sock, Clock::time_point deadline, std::size_t requests_left) {
  std::unique_lock lock(mutex_);
  // The check and the insertion happen under one lock, so parked_ never exceeds max_parked_.
  // Closing is done only after unlocking.
  if (stopped_ || parked_.size() >= max_parked_) {
    lock.unlock();
    close_connection(sock);
    return;
  }
  parked_[sock] = Parked{deadline, requests_left};
  epoll_event ev{};
  // EPOLLONESHOT reports a socket at most once, so it cannot be handed to ready_ twice, and
  // EPOLLRDHUP also reports a peer hang-up.
  ev.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  ev.data.fd = sock;
  if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, sock, &ev) != 0) {
    parked_.erase(sock);
    lock.unlock();
    close_connection(sock);
  }
}

void IdleConnections::stop() {
  // exchange lets only the first call proceed, so the destructor's own call after an explicit stop
  // does nothing.
  if (stopped_.exchange(true)) return;
  std::uint64_t one = 1;
  // The write wakes epoll_wait at once, so the loop sees stopped_ without waiting out its timeout.
  [[maybe_unused]] auto n = ::write(wake_fd_, &one, sizeof one);
  thread_.join();
  std::lock_guard lock(mutex_);
  for (const auto& [sock, _] : parked_) close_connection(sock);
  parked_.clear();
}

void IdleConnections::watch() {
  std::vector<epoll_event> events(kEventsPerWait);
  while (!stopped_) {
    // The timeout makes the loop run expire and recheck stopped_ at least every kExpiryStepMs.
    int n = ::epoll_wait(epoll_fd_, events.data(), kEventsPerWait, kExpiryStepMs);
    if (n < 0 && errno != EINTR) break;
    for (int i = 0; i < n; ++i) {
      socket_t sock = events[i].data.fd;
      if (sock == wake_fd_) continue;
      std::size_t left = 0;
      {
        std::lock_guard lock(mutex_);
        auto it = parked_.find(sock);
        // A socket that is no longer in the map, for example one just expired, is skipped.
        if (it == parked_.end()) continue;
        left = it->second.requests_left;
        parked_.erase(it);
        ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, sock, nullptr);
      }
      // A hang-up is handed on too: the worker reads the end and closes.
      ready_(sock, left);
    }
    expire(Clock::now());
  }
}

void IdleConnections::expire(Clock::time_point now) {
  std::vector<socket_t> late;
  {
    std::lock_guard lock(mutex_);
    for (auto it = parked_.begin(); it != parked_.end();) {
      // A deadline equal to now counts as late.
      if (it->second.deadline <= now) {
        ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, it->first, nullptr);
        late.push_back(it->first);
        it = parked_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Sockets are closed outside the lock, so park and watch are not held up while closing.
  for (socket_t sock : late) close_connection(sock);
}

}  // namespace track_server
