// Whose display server holds the port, and the port this installation's own
// server is started on, asked of real track_server processes.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>

#include "browser/display_server_check.h"
#include "browser/server_port.h"
#include "scratch_folder.h"
#include "server_process.h"
#include "text/text.h"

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

// The user's settings in memory.
class MapPortMemory : public ServerPortMemory {
 public:
  std::map<std::string, int> ports;
  std::optional<int> recall(const std::string& servedFolder) const override {
    const auto found = ports.find(servedFolder);
    return found == ports.end() ? std::nullopt : std::optional<int>(found->second);
  }
  void remember(const std::string& servedFolder, int port) override { ports[servedFolder] = port; }
};

class DisplayServerCheck : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  const std::string ours = scratch.Folder("ours/browser/wwwroot/sessions");
  const std::string theirs = scratch.Folder("their install/browser/wwwroot/sessions");
  std::unique_ptr<ServerProcess> server;
  int port = 0;

  // A server on a free port; its port in `port`.
  void StartServer(const std::string& sessions) {
    server = std::make_unique<ServerProcess>(std::vector<std::string>{"--port", "0", "--sessions", sessions});
    const std::string line = server->read_line();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, std::regex(R"(127\.0\.0\.1:(\d+)/)"))) << line;
    port = std::stoi(match[1]);
    ASSERT_TRUE(WaitForDisplayServer(port, 10s).answered);
  }
  Installation OursOn(std::optional<int> setting) const {
    Installation installation;
    installation.sessionsFolder = ours;
    installation.serverPortSetting = setting;
    if (setting) installation.serverPort = *setting;
    return installation;
  }
  void TearDown() override {
    if (server) {
      EXPECT_EQ(server->stop(), 0) << server->drain_stderr();
    }
  }
};

TEST_F(DisplayServerCheck, ServerIsOursOnlyWhenItServesOurSessionsFolder) {
  StartServer(theirs);
  const DisplayServerAnswer answer = AskDisplayServer(port, 2s);
  EXPECT_TRUE(answer.trackServer);
  EXPECT_EQ(answer.sessionsFolder, std::filesystem::canonical(theirs).string());

  EXPECT_EQ(HolderOf(answer, ours), PortHolder::OtherInstallation);
  EXPECT_EQ(HolderOf(answer, theirs), PortHolder::Ours);
  // The same folder reached through "..", without its final '/'.
  EXPECT_EQ(HolderOf(answer, scratch.path() + "ours/../their install/browser/wwwroot/sessions"), PortHolder::Ours);
  // A display server that does not say which folder it serves cannot be
  // taken for ours.
  DisplayServerAnswer unnamed = answer;
  unnamed.sessionsFolder.reset();
  EXPECT_EQ(HolderOf(unnamed, theirs), PortHolder::OtherInstallation);
}

TEST_F(DisplayServerCheck, NothingOnThePortIsFreeAProgramThatNeverAnswersHoldsIt) {
  {
    const LoopbackPort unlistened(false);
    const DisplayServerAnswer nobody = WaitForDisplayServer(unlistened.port(), 300ms);
    EXPECT_FALSE(nobody.answered);
    EXPECT_EQ(HolderOf(nobody, ours), PortHolder::Nobody);
  }
  const LoopbackPort silent(true);
  const auto start = std::chrono::steady_clock::now();
  const DisplayServerAnswer mute = AskDisplayServer(silent.port(), 300ms);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_FALSE(mute.answered);
  EXPECT_EQ(HolderOf(mute, ours), PortHolder::OtherProgram);
}

// The fault: the second installation's server gave way on the first one's
// port, and every Display showed the first one's sessions.
TEST_F(DisplayServerCheck, PortOfAnotherInstallationIsLeftForAFreeOneRememberedForThisInstallation) {
  StartServer(theirs);
  MapPortMemory memory;
  const ServerPortChoice moved = ChooseServerPort(OursOn(port), memory, 2s);
  EXPECT_NE(moved.port, port);
  EXPECT_EQ(memory.ports, (std::map<std::string, int>{{ServedFolder(ours), moved.port}}));
  EXPECT_EQ(moved.message, Sprintf(kServerPortOfOtherInstallationMessage, port,
                                   std::filesystem::canonical(theirs).string().c_str(), moved.port));

  // The next start takes the remembered port and says nothing more, with
  // the setting or without it.
  for (const std::optional<int> setting : {std::optional<int>(port), std::optional<int>()}) {
    const ServerPortChoice again = ChooseServerPort(OursOn(setting), memory, 2s);
    EXPECT_EQ(again.port, moved.port);
    EXPECT_EQ(again.message, std::nullopt);
  }
  EXPECT_EQ(memory.ports.size(), 1u);
}

TEST_F(DisplayServerCheck, PortOfOurOwnServerOrOfNobodyIsKept) {
  StartServer(ours);
  MapPortMemory memory;
  const ServerPortChoice running = ChooseServerPort(OursOn(port), memory, 2s);
  EXPECT_EQ(running.port, port);
  EXPECT_EQ(running.message, std::nullopt);

  const LoopbackPort unlistened(false);
  memory.remember(ServedFolder(ours), unlistened.port());
  const ServerPortChoice remembered = ChooseServerPort(OursOn(std::nullopt), memory, 2s);
  EXPECT_EQ(remembered.port, unlistened.port());
  EXPECT_EQ(remembered.message, std::nullopt);
}

TEST_F(DisplayServerCheck, PortOfAnotherProgramIsLeftToo) {
  const LoopbackPort silent(true);
  MapPortMemory memory;
  const ServerPortChoice moved = ChooseServerPort(OursOn(silent.port()), memory, 300ms);
  EXPECT_NE(moved.port, silent.port());
  EXPECT_EQ(moved.message, Sprintf(kServerPortOfOtherProgramMessage, silent.port(), moved.port));
}

// Another installation's server took the port between the question and the
// start: the check after the start moves once more.
TEST_F(DisplayServerCheck, AfterTheStartOnlyAnotherInstallationsAnswerMovesThePort) {
  StartServer(theirs);
  MapPortMemory memory;
  const auto moved = MoveFromTakenPort(OursOn(port), AskDisplayServer(port, 2s), memory);
  ASSERT_TRUE(moved);
  EXPECT_NE(moved->port, port);
  EXPECT_EQ(memory.recall(ServedFolder(ours)), moved->port);
  EXPECT_TRUE(moved->message);

  Installation theirsOnPort = OursOn(port);
  theirsOnPort.sessionsFolder = theirs;
  EXPECT_EQ(MoveFromTakenPort(theirsOnPort, AskDisplayServer(port, 2s), memory), std::nullopt);
  // No answer yet: a server still starting is not a reason to move.
  const LoopbackPort silent(true);
  EXPECT_EQ(MoveFromTakenPort(OursOn(silent.port()), AskDisplayServer(silent.port(), 300ms), memory),
            std::nullopt);
}

}  // namespace
}  // namespace korvan
