// One browser window: a display-server page goes to the page that is open,
// through a real track_server, and to the desktop browser otherwise.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "browser/browser_window.h"
#include "browser/display_server_check.h"
#include "browser/open_page.h"
#include "install/installation.h"
#include "recording_platform.h"
#include "scratch_folder.h"
#include "server_process.h"
#include "text/text.h"

namespace korvan {
namespace {

using namespace std::chrono_literals;
using testing::RecordingPlatform;
using testing::ScratchFolder;
using track_server_test::EventStream;
using track_server_test::ServerProcess;

class BrowserWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    installation.sessionsFolder = scratch.Folder("sessions");
    server = std::make_unique<ServerProcess>(
        std::vector<std::string>{"--port", "0", "--sessions", installation.sessionsFolder});
    const std::string line = server->read_line();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, std::regex(R"(127\.0\.0\.1:(\d+)/)"))) << line;
    port = std::stoi(match[1]);
    ASSERT_TRUE(WaitForDisplayServer(port, 10s).answered);
    url = "http://127.0.0.1:" + std::to_string(port) + "/session?name=peaks&reload_session_ini_file=Reload";
  }
  void TearDown() override { EXPECT_EQ(server->stop(), 0) << server->drain_stderr(); }

  ScratchFolder scratch;
  Installation installation;
  std::unique_ptr<ServerProcess> server;
  int port = 0;
  std::string url;
  RecordingPlatform platform;
};

TEST_F(BrowserWindow, OpenPageTakesTheAddressAndNoWindowIsOpened) {
  EventStream page(port);
  ASSERT_TRUE(page.wait_for("retry:"));
  OpenUrlInBrowserWindow(platform, installation, url);
  EXPECT_TRUE(page.wait_for("data: /session?name=peaks&reload_session_ini_file=Reload\n")) << page.received();
  EXPECT_TRUE(platform.calls.empty());
}

TEST_F(BrowserWindow, DesktopBrowserOpensWhenNoPageTakesTheAddress) {
  // No page open.
  OpenUrlInBrowserWindow(platform, installation, url);
  EXPECT_EQ(platform.calls, std::vector<std::string>{"openUrl: " + url});

  // A page is open, but the token read is not the server's.
  EventStream page(port);
  ASSERT_TRUE(page.wait_for("retry:"));
  const auto tokenPath = ShowTokenPath(port, ServedFolder(installation.sessionsFolder));
  ASSERT_TRUE(tokenPath);
  std::ofstream(*tokenPath, std::ios::trunc) << std::string(64, 'a') << "\n";
  platform.calls.clear();
  OpenUrlInBrowserWindow(platform, installation, url);
  EXPECT_EQ(platform.calls, std::vector<std::string>{"openUrl: " + url});

  // Outside addresses never go to the page.
  platform.calls.clear();
  const std::string ucsc = "https://genome.example.org/cgi-bin/hgTracks?org=Human&db=hg18&position=chr1:1-9";
  OpenUrlInBrowserWindow(platform, installation, ucsc);
  EXPECT_EQ(platform.calls, std::vector<std::string>{"openUrl: " + ucsc});
  EXPECT_EQ(page.received().find("event: show"), std::string::npos);
}

// The fault: a second installation whose server gave way on this port sent
// its pages here, with this server's token, and the desktop browser showed
// this installation's sessions in their place.
TEST_F(BrowserWindow, PageOfAnotherInstallationsServerIsNeitherShownNorOpened) {
  EventStream page(port);
  ASSERT_TRUE(page.wait_for("retry:"));
  Installation other = installation;
  other.sessionsFolder = scratch.Folder("other install/sessions");
  OpenUrlInBrowserWindow(platform, other, url);
  EXPECT_EQ(platform.calls,
            std::vector<std::string>{"error: " + Sprintf(kNotOurDisplayServerMessage, port,
                                                         ServedFolder(installation.sessionsFolder).c_str())});
  // Each installation reads its own token file, never the other's.
  EXPECT_NE(ShowTokenPath(port, ServedFolder(other.sessionsFolder)),
            ShowTokenPath(port, ServedFolder(installation.sessionsFolder)));
  EXPECT_EQ(page.received().find("event: show"), std::string::npos);
}

TEST(DisplayServerAddress, PortOnlyForSessionPagesOfTheLoopbackServer) {
  EXPECT_EQ(DisplayServerPortOf("http://127.0.0.1:32123/session?name=a"), 32123);
  for (const char* other : {"http://127.0.0.1:32123/", "http://127.0.0.1:0/session?name=a",
                            "http://127.0.0.1:99999/session?name=a", "http://localhost:32123/session?name=a",
                            "https://127.0.0.1:32123/session?name=a", "http://127.0.0.1:/session?name=a"})
    EXPECT_FALSE(DisplayServerPortOf(other)) << other;
}

}  // namespace
}  // namespace korvan
