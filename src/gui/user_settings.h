#pragma once
// The user's settings, shared by every installation and every running
// workbench of the account: the recent-file list and the display-server
// port chosen for each installation. Each read opens the store again, so a
// change made by another running workbench is seen.

#include <QSettings>
#include <QStringList>

#include "browser/server_port.h"

namespace korvan::gui {

QSettings UserSettings();

// At most ten paths, the latest first.
QStringList ReadRecentFiles();
void WriteRecentFiles(const QStringList& files);
inline constexpr int kRecentFileCount = 10;

class SettingsPortMemory : public ServerPortMemory {
 public:
  std::optional<int> recall(const std::string& servedFolder) const override;
  void remember(const std::string& servedFolder, int port) override;
};

}  // namespace korvan::gui
