// Many idle connections and a slow client must not keep the server from
// answering everybody else.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "server_fixture.h"

namespace track_server_test {
namespace {

using Clock = std::chrono::steady_clock;

// Returns a connected socket, or -1 after closing it when connect fails; a failed socket call also
// returns -1.
int connect_loopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST_F(TrackServerTest, ThousandIdleConnectionsAndASlowClientDoNotDelayAnother) {
  constexpr int kIdle = 1000;
  rlimit lim{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &lim), 0);
  // The soft limit is raised to the hard one; if that fails, the check below stops the test.
  lim.rlim_cur = lim.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &lim);
  // 1000 idle sockets plus a margin of 100 for the other connections.
  ASSERT_GE(lim.rlim_cur, rlim_t{kIdle + 100}) << "too few file descriptors allowed for this test";

  // The page for this session needs no file on disk to answer 200.
  write_session("alive", crlf({"[session]", "type=data", "[data]", "src_filename=/x/alive.txt"}));
  std::vector<int> idle;
  // Each socket connects and sends nothing, and all of them stay open for the whole test.
  for (int i = 0; i < kIdle; ++i) {
    int fd = connect_loopback(server_.port);
    ASSERT_GE(fd, 0) << "connection " << i;
    idle.push_back(fd);
  }

  // A request sent a byte at a time over about a second and a half.
  std::string slow_answer;
  std::thread slow([&] {
    // 72 bytes at 20 ms each take about 1.4 seconds.
    const std::string request = "GET /session?name=alive HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    int fd = connect_loopback(server_.port);
    for (char c : request) {
      ::send(fd, &c, 1, MSG_NOSIGNAL);
      std::this_thread::sleep_for(20ms);
    }
    char buf[256];
    // A single read of up to 256 bytes is enough to hold the status line.
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n > 0) slow_answer.assign(buf, static_cast<std::size_t>(n));
    ::close(fd);
  });
  // Lets the slow client start before the timed rounds.
  std::this_thread::sleep_for(200ms);

  for (int round = 0; round < 3; ++round) {
    auto start = Clock::now();
    // Each quick request must be answered within a second while the idle sockets and the slow
    // client are still open.
    std::string answer = raw_exchange(server_.port, "GET /session?name=alive HTTP/1.0\r\n\r\n", 5s);
    EXPECT_LT(Clock::now() - start, 1s) << "round " << round;
    // rfind with position 0 is a prefix test; the answer names HTTP/1.1 even though the request
    // used 1.0.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer.substr(0, 40);
  }
  slow.join();
  EXPECT_EQ(slow_answer.rfind("HTTP/1.1 200", 0), 0u) << slow_answer.substr(0, 40);
  for (int fd : idle) ::close(fd);
  expect_serving();
}

}  // namespace
}  // namespace track_server_test
