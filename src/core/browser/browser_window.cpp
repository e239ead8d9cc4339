#include "browser/browser_window.h"

#include <chrono>

#include "browser/display_server_check.h"
#include "browser/open_page.h"
#include "desktop_open.h"
#include "install/installation.h"
#include "platform.h"
#include "text/text.h"

namespace korvan {
namespace {

constexpr auto kAskTimeout = std::chrono::milliseconds(1000);

}  // namespace

void OpenUrlInBrowserWindow(Platform& platform, const Installation& installation, const std::string& url) {
  const auto port = DisplayServerPortOf(url);
  if (!port) {
    OpenUrlWithDesktop(platform, url);
    return;
  }
  // Nothing on the port, or another program, is the desktop browser's to
  // report, as before; only another installation's sessions are withheld.
  const DisplayServerAnswer answer = AskDisplayServer(*port, kAskTimeout);
  if (HolderOf(answer, installation.sessionsFolder) == PortHolder::OtherInstallation) {
    platform.error(Sprintf(kNotOurDisplayServerMessage, *port, answer.sessionsFolder.value_or("?").c_str()));
    return;
  }
  if (ShowInOpenPage(*port, ServedFolder(installation.sessionsFolder), url)) return;
  OpenUrlWithDesktop(platform, url);
}

}  // namespace korvan
