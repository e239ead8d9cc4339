#include "browser/browser_window.h"

#include "platform.h"

namespace korvan {

void OpenUrlInBrowserWindow(Platform& platform, const std::string& url) {
  platform.openUrl(url);
}

}  // namespace korvan
