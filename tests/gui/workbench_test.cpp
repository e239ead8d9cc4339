#include <QClipboard>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <unistd.h>

#include <memory>
#include <regex>

#include "desktop_open.h"
#include "gui_fixture.h"
#include "qt_platform.h"
#include "server_process.h"
#include "text/text.h"
#include "user_settings.h"

namespace korvan::gui {
namespace {

using testing::GuiTest;

// The fault: another installation's display server held the port, ours
// gave way after one warning, and every Display showed that installation's
// sessions. Now ours moves to a free port, says so once, and keeps it for
// the next start.
TEST_F(GuiTest, DisplayServerPortOfAnotherInstallationIsLeftForAFreeOneKeptForThisInstallation) {
  const std::string theirs = scratch.Folder("their install/browser/wwwroot/sessions");
  track_server_test::ServerProcess server({"--port", "0", "--sessions", theirs});
  const std::string line = server.read_line();
  std::smatch match;
  ASSERT_TRUE(std::regex_search(line, match, std::regex(R"(127\.0\.0\.1:(\d+)/)"))) << line;
  const int taken = std::stoi(match[1]);

  Installation installation = workbench->installation();
  installation.serverPortSetting = taken;
  installation.serverPort = taken;
  installation.browserFolder = scratch.path() + "browser";
  installation.serverPath = installation.browserFolder + "/track_server";
  installation.sessionsFolder = scratch.path() + "browser/wwwroot/sessions/";
  workbench->setInstallation(installation);
  QElapsedTimer started;
  started.start();
  workbench->restartServer();
  EXPECT_LT(started.elapsed(), 1000) << "the window is not held while the port is asked";

  const int port = workbench->installation().serverPort;
  EXPECT_NE(port, taken);
  const auto launch = [&installation](int on) {
    return installation.serverPath + " --port " + std::to_string(on) + " --sessions " +
           installation.sessionsFolder + " @ " + installation.browserFolder;
  };
  EXPECT_EQ(platform->launched, std::vector<std::string>{launch(port)});
  EXPECT_EQ(platform->messages,
            std::vector<std::string>{Sprintf(kServerPortOfOtherInstallationMessage, taken,
                                             std::filesystem::canonical(theirs).string().c_str(), port)});
  // The check after the start finds nothing on the new port (the server
  // here is not a real one) and leaves it.
  QTest::qWait(3500);
  EXPECT_EQ(workbench->installation().serverPort, port);

  // Restarted, or started again later: the same port, nothing said.
  workbench->restartServer();
  EXPECT_EQ(workbench->installation().serverPort, port);
  EXPECT_EQ(SettingsPortMemory().recall(ServedFolder(installation.sessionsFolder)), port);
  EXPECT_EQ(platform->launched.back(), launch(port));
  EXPECT_EQ(platform->messages.size(), 1u);
  EXPECT_EQ(server.stop(), 0);
}

// Started on a workspace, the workbench shows that project in front and the
// empty one of the start behind it, neither hiding the other exactly.
TEST_F(GuiTest, AWorkspaceNamedAtStartUpIsTheActiveWindow) {
  const std::string workspace = scratch.Write("demo.kvs", "[item1]\ntype=cod\nfile_path=/d/x.cod\n");
  // Nothing listens on port 1: the server check gives up without a message.
  scratch.Write("Korvan.ini", "Korvan=" + scratch.path() + "\nServerPort=1\n");
  ASSERT_EQ(chdir(scratch.path().c_str()), 0);
  window().hide();  // as before the start, when the area has no size yet
  int exitCode = -1;
  ASSERT_TRUE(workbench->Start({"korvan", QString::fromStdString(workspace)}, exitCode));

  ASSERT_EQ(workbench->projects().size(), 2u);
  ProjectDocument* active = window().activeProject();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->project().filePath, workspace);
  EXPECT_EQ(window().windowTitle(), "Korvan - demo.kvs");
  const QList<QMdiSubWindow*> windows = window().mdiArea()->subWindowList(QMdiArea::StackingOrder);
  ASSERT_EQ(windows.size(), 2);
  EXPECT_EQ(windows.back(), window().mdiArea()->activeSubWindow()) << "in front";
  EXPECT_NE(windows[0]->geometry().topLeft(), windows[1]->geometry().topLeft());
}

// The offscreen desktop has no program for anything, as a desktop without a
// browser or file association.
TEST_F(GuiTest, WithoutADesktopProgramTheAddressIsShownAndOnTheClipboard) {
  QtPlatform desktop(*workbench);
  const std::string url = "http://127.0.0.1:32123/session?name=peaks";
  QString shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = box->text();
    box->accept();
  });
  OpenUrlWithDesktop(desktop, url);
  EXPECT_EQ(shown, QString::fromStdString("No web browser could be started for " + url +
                                          ". It has been copied to the clipboard, so you can "
                                          "open it by hand."));
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(url));
  EXPECT_FALSE(desktop.shellOpen(scratch.Write("notes.doc", "x")));
}

}  // namespace
}  // namespace korvan::gui
