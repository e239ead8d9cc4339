#include "install/restart_server.h"

#include "runner/current_folder.h"

namespace korvan {

void RestartServer(Platform& platform, const Installation& installation) {
  // A relative installation names its folders from the folder current now.
  const std::string browserFolder = AbsoluteFromCurrentFolder(installation.browserFolder);
  const std::string serverPath = AbsoluteFromCurrentFolder(installation.serverPath);
  platform.launchHidden(serverPath, {"--port", std::to_string(installation.serverPort)},
                        browserFolder);
}

}  // namespace korvan
