#include "browser/browser_window.h"

#include "browser/open_page.h"
#include "desktop_open.h"

namespace korvan {

void OpenUrlInBrowserWindow(Platform& platform, const std::string& url) {
  if (const auto port = DisplayServerPortOf(url); port && ShowInOpenPage(*port, url)) return;
  OpenUrlWithDesktop(platform, url);
}

}  // namespace korvan
