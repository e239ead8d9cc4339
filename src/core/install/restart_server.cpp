#include "install/restart_server.h"

#include <unistd.h>

#include "runner/current_folder.h"

namespace korvan {

void RestartServer(Platform& platform, const Installation& installation) {
  // A relative installation names its folders from the folder current now;
  // they are fixed before the change of folder would make them point
  // elsewhere.
  const std::string browserFolder = AbsoluteFromCurrentFolder(installation.browserFolder);
  const std::string serverPath = AbsoluteFromCurrentFolder(installation.serverPath);
  [[maybe_unused]] const int changed = chdir(browserFolder.c_str());
  platform.launchHidden(serverPath, browserFolder);
}

}  // namespace korvan
