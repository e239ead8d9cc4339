// Whose display server holds the port, asked of a real track_server.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>

#include "browser/display_server_check.h"
#include "scratch_folder.h"
#include "server_process.h"

namespace korvan {
namespace {

using namespace std::chrono_literals;
using testing::ScratchFolder;
using track_server_test::ServerProcess;

// A loopback socket bound to a port of the system's choice; listening only
// when asked to, so an unlistened port is one where nothing answers.
class LoopbackPort {
 public:
  explicit LoopbackPort(bool listening) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd_, reinterpret_cast<sockaddr*>(&address), length);
    if (listening) listen(fd_, 4);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackPort() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

class DisplayServerCheck : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::unique_ptr<ServerProcess> server;
  int port = 0;

  void StartServer(const std::string& sessions) {
    server = std::make_unique<ServerProcess>(std::vector<std::string>{"--port", "0", "--sessions", sessions});
    const std::string line = server->read_line();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, std::regex(R"(127\.0\.0\.1:(\d+)/)"))) << line;
    port = std::stoi(match[1]);
  }
  void TearDown() override {
    if (server) {
      EXPECT_EQ(server->stop(), 0) << server->drain_stderr();
    }
  }
};

TEST_F(DisplayServerCheck, OwnServerPassesAnotherInstallationsIsNamed) {
  const std::string ours = scratch.Folder("ours/browser/wwwroot/sessions");
  const std::string theirs = scratch.Folder("their install/browser/wwwroot/sessions");
  StartServer(theirs);

  const DisplayServerAnswer answer = WaitForDisplayServer(port, 10s);
  ASSERT_TRUE(answer.answered);
  EXPECT_TRUE(answer.trackServer);
  const std::string served = std::filesystem::canonical(theirs).string();
  EXPECT_EQ(answer.sessionsFolder, served);

  Installation installation;
  installation.serverPort = port;
  installation.sessionsFolder = ours;
  EXPECT_EQ(ForeignServerMessage(installation, answer),
            "The display server port " + std::to_string(port) +
                " is used by another installation (sessions in " + served + ")");

  installation.sessionsFolder = theirs;
  EXPECT_EQ(ForeignServerMessage(installation, answer), std::nullopt);
  // The same folder reached through "..": still ours.
  installation.sessionsFolder = scratch.path() + "ours/../their install/browser/wwwroot/sessions/";
  EXPECT_EQ(ForeignServerMessage(installation, answer), std::nullopt);
}

TEST_F(DisplayServerCheck, NothingOrSomethingElseOnThePortIsNotReported) {
  Installation installation;
  installation.sessionsFolder = scratch.Folder("sessions");
  {
    const LoopbackPort unlistened(false);
    const DisplayServerAnswer nobody = WaitForDisplayServer(unlistened.port(), 300ms);
    EXPECT_FALSE(nobody.answered);
    EXPECT_EQ(ForeignServerMessage(installation, nobody), std::nullopt);
  }
  // A program that takes the connection and never answers.
  const LoopbackPort silent(true);
  const auto start = std::chrono::steady_clock::now();
  const DisplayServerAnswer mute = AskDisplayServer(silent.port(), 300ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_FALSE(mute.answered);
  EXPECT_EQ(ForeignServerMessage(installation, mute), std::nullopt);
}

}  // namespace
}  // namespace korvan
