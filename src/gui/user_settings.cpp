/*
 * Reads and writes the account-wide settings store. The recent-file list is kept as numbered keys
 * in one group, and per-installation server ports as a settings array. Every function opens a
 * fresh QSettings, and remember rewrites the whole port array from a new read.
 */
#include "user_settings.h"

#include <vector>

namespace korvan::gui {

namespace {

const char* const kRecentSection = "Recent File List";
// An array of the installations' sessions folders and their ports; a folder
// is not a key, since "/" separates groups in a key.
const char* const kPortsArray = "Display Server Ports";
const char* const kSessionsKey = "sessions";
const char* const kPortKey = "port";

struct RememberedPort {
  QString folder;
  int port;
};

std::vector<RememberedPort> ReadPorts() {
  QSettings settings = UserSettings();
  std::vector<RememberedPort> ports;
  const int size = settings.beginReadArray(kPortsArray);
  for (int i = 0; i < size; ++i) {
    settings.setArrayIndex(i);
    // A missing port reads as 0, which recall rejects.
    ports.push_back({settings.value(kSessionsKey).toString(), settings.value(kPortKey).toInt()});
  }
  settings.endArray();
  return ports;
}

}  // namespace

QSettings UserSettings() {
  return QSettings(QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("Korvan"));
}

QStringList ReadRecentFiles() {
  QSettings settings = UserSettings();
  QStringList files;
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const QString file = settings.value(QStringLiteral("%1/File%2").arg(kRecentSection).arg(i)).toString();
    // Empty entries are skipped, so a gap in the numbering leaves no blank path in the list.
    if (!file.isEmpty()) files << file;
  }
  return files;
}

void WriteRecentFiles(const QStringList& files) {
  QSettings settings = UserSettings();
  // Removing the whole group first stops a longer old list from leaving stale entries. The keys
  // run from File1 to File10.
  settings.remove(kRecentSection);
  for (int i = 0; i < files.size() && i < kRecentFileCount; ++i) {
    settings.setValue(QStringLiteral("%1/File%2").arg(kRecentSection).arg(i + 1), files[i]);
  }
}

std::optional<int> SettingsPortMemory::recall(const std::string& servedFolder) const {
  const QString folder = QString::fromLocal8Bit(servedFolder);
  for (const RememberedPort& remembered : ReadPorts()) {
    // Ports outside 1 to 65535 are ignored, and the first matching entry wins.
    if (remembered.folder == folder && remembered.port > 0 && remembered.port <= 65535) return remembered.port;
  }
  return std::nullopt;
}

void SettingsPortMemory::remember(const std::string& servedFolder, int port) {
  const QString folder = QString::fromLocal8Bit(servedFolder);
  std::vector<RememberedPort> ports = ReadPorts();
  // Older entries for the folder are dropped and the new one appended, so each folder appears once
  // and the latest choice is last.
  std::erase_if(ports, [&folder](const RememberedPort& remembered) { return remembered.folder == folder; });
  ports.push_back({folder, port});
  QSettings settings = UserSettings();
  settings.beginWriteArray(kPortsArray, static_cast<int>(ports.size()));
  for (int i = 0; i < static_cast<int>(ports.size()); ++i) {
    settings.setArrayIndex(i);
    settings.setValue(kSessionsKey, ports[i].folder);
    settings.setValue(kPortKey, ports[i].port);
  }
  settings.endArray();
}

}  // namespace korvan::gui
