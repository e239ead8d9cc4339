#include "browser/browser_window.h"

#include "desktop_open.h"

namespace korvan {

void OpenUrlInBrowserWindow(Platform& platform, const std::string& url) {
  OpenUrlWithDesktop(platform, url);
}

}  // namespace korvan
