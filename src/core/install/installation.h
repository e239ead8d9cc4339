#pragma once
// Where the workbench is installed and the folders derived from it.

#include <optional>
#include <string>

#include "runner/runner_settings.h"

namespace korvan {

inline constexpr const char* kDefaultUcscBase = "http://genome.ucsc.edu";
inline constexpr int kDefaultServerPort = 32123;

struct Installation {
  std::string installFolder;          // ends with '/'; empty when not recorded
  std::string toolFolder;             // install + "bin/"
  std::string browserFolder;          // install + "browser", no final '/'
  std::string serverPath;             // install + "browser/track_server"
  std::string sessionsFolder;         // install + "browser/wwwroot/sessions/"
  std::string netAffxDownloadFolder;  // install + "affymetrix"
  std::string netAffxId;              // the installation's NetAffx identifier
  std::string netAffxSource;          // a mirror folder or an https:// address
  // The last user name confirmed in the download dialogs. The password is
  // typed each time and never kept.
  std::string netAffxUserName;
  std::string ucscBase = kDefaultUcscBase;  // scheme and host, no final '/'
  std::string largeFileViewer;              // empty: none configured
  // The display server's port on 127.0.0.1 in use: a second installation
  // on the same machine needs its own, or its server gives way to the
  // first one's. Chosen at each start of the server.
  int serverPort = kDefaultServerPort;
  // The Korvan.ini read at start-up; empty when none could be read.
  std::string settingsFile;
  std::optional<int> serverPortSetting;  // ServerPort= when set and valid
  // Where the tools run (Runner=, SlurmOptions=), the user's own settings
  // file overriding the installation's.
  RunnerSettings runner;
};

}  // namespace korvan
