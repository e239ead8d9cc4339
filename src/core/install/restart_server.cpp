#include "install/restart_server.h"

#include "runner/current_folder.h"

namespace korvan {

void RestartServer(Platform& platform, const Installation& installation) {
  // A relative installation names its folders from the folder current now.
  const std::string browserFolder = AbsoluteFromCurrentFolder(installation.browserFolder);
  const std::string serverPath = AbsoluteFromCurrentFolder(installation.serverPath);
  // The sessions folder is named, not left to the server's default below
  // its folder: a fallback installation keeps it in the user's data folder.
  const std::string sessionsFolder = AbsoluteFromCurrentFolder(installation.sessionsFolder);
  platform.launchHidden(serverPath,
                        {"--port", std::to_string(installation.serverPort), "--sessions",
                         sessionsFolder},
                        browserFolder);
}

}  // namespace korvan
