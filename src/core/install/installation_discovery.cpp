#include "install/installation_discovery.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include "install/install_settings_file.h"
#include "paths/paths.h"
#include "text/text.h"

namespace korvan {
namespace {

std::string WithoutTrailingSlashes(std::string text) {
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// Stands in for the system-wide data folder of the original layout:
// $XDG_DATA_HOME when it is set to an absolute path, else ~/.local/share.
std::string UserDataFolder(const EnvironmentGetter& environment) {
  const auto dataHome = environment("XDG_DATA_HOME");
  if (dataHome && !dataHome->empty() && dataHome->front() == '/') {
    return WithoutTrailingSlashes(*dataHome);
  }
  return WithoutTrailingSlashes(environment("HOME").value_or("")) + "/.local/share";
}

}  // namespace

void DeriveFromInstallFolder(Installation& installation) {
  const std::string& install = installation.installFolder;
  installation.toolFolder = install + "bin/";
  installation.browserFolder = install + "browser";
  installation.serverPath = install + "browser/track_server";
  installation.sessionsFolder = install + "browser/wwwroot/sessions/";
  installation.netAffxDownloadFolder = install + "affymetrix";
}

namespace {

void DeriveFallback(Installation& installation, const std::string& programFolder,
                    const EnvironmentGetter& environment) {
  const std::string data = UserDataFolder(environment);
  installation.installFolder.clear();
  installation.toolFolder = programFolder + "bin/";
  installation.serverPath = programFolder + "browser/track_server";
  installation.sessionsFolder = data + "/korvan/wwwroot/sessions/";
  installation.browserFolder = data + "/korvan";
  // The program folder is the one that could not be written: downloads
  // join the other written data.
  installation.netAffxDownloadFolder = data + "/korvan/affymetrix";
}

// A port from 1 to 65535, blanks around it allowed; nothing for any other
// text.
std::optional<int> PortOf(const std::string& value) {
  const std::string_view text = Trim(value);
  int port = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, port);
  if (error != std::errc() || stop != end || port < 1 || port > 65535) return std::nullopt;
  return port;
}

// The settings other than the folder; an empty or unusable value counts as
// not set.
void ApplySettings(Installation& installation, const std::vector<std::string>& lines) {
  const auto valueOf = [&lines](const char* key) {
    return FindInstallSetting(lines, key).value_or("");
  };
  if (const std::string base = valueOf(kUcscBaseKey); !base.empty()) {
    installation.ucscBase = WithoutTrailingSlashes(base);
  }
  installation.largeFileViewer = valueOf(kLargeFileViewerKey);
  installation.netAffxId = valueOf(kNetAffxIdKey);
  installation.netAffxSource = valueOf(kNetAffxSourceKey);
  installation.serverPortSetting = PortOf(valueOf(kServerPortKey));
  installation.serverPort = installation.serverPortSetting.value_or(kDefaultServerPort);
}

}  // namespace

std::string UserSettingsFile(const EnvironmentGetter& environment) {
  const auto configHome = environment("XDG_CONFIG_HOME");
  const std::string folder = configHome && !configHome->empty() && configHome->front() == '/'
      ? WithoutTrailingSlashes(*configHome)
      : WithoutTrailingSlashes(environment("HOME").value_or("")) + "/.config";
  return folder + "/korvan/" + kInstallSettingsFileName;
}

void ApplyRunnerSettings(Installation& installation, const std::vector<std::string>& lines,
                         const EnvironmentGetter& environment) {
  const auto own = ReadInstallSettings(UserSettingsFile(environment));
  installation.runner = ReadRunnerSettings(lines, own.value_or(std::vector<std::string>{}));
}

void RereadNetAffxSource(Installation& installation) {
  if (installation.settingsFile.empty()) return;
  if (const auto lines = ReadInstallSettings(installation.settingsFile)) {
    installation.netAffxSource = FindInstallSetting(*lines, kNetAffxSourceKey).value_or("");
  }
}

std::optional<std::string> SystemEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void PrepareWrittenFolders(const InstallDiscovery& found) {
  if (found.outcome != InstallOutcome::Fallback) return;
  // The user's data folder starts empty; the display server serves the
  // sessions folder and the peak detections write into it.
  std::error_code ignored;
  std::filesystem::create_directories(found.installation.sessionsFolder, ignored);
}

InstallDiscovery DiscoverInstallation(Platform& platform, const std::string& currentFolder,
                                      const std::string& programFolder,
                                      const EnvironmentGetter& environment) {
  InstallDiscovery result;
  Installation& installation = result.installation;
  // An unreadable program path gives no folder: "/" in its place would put
  // Korvan.ini at the root of the file system.
  const std::string program = programFolder.empty() ? std::string() : WithTrailingBackslash(programFolder);

  // The settings file can be neither read nor created.
  const auto fallback = [&] {
    DeriveFallback(installation, program, environment);
    installation.settingsFile.clear();
    ApplyRunnerSettings(installation, {}, environment);
    result.outcome = InstallOutcome::Fallback;
    return result;
  };

  installation.settingsFile = FolderPathOrDot(currentFolder) + kInstallSettingsFileName;
  auto lines = ReadInstallSettings(installation.settingsFile);
  result.outcome = InstallOutcome::FoundInCurrentFolder;
  if (!lines && program.empty()) return fallback();
  if (!lines) {
    // Beside the program, an existing file is read as it is; only a missing
    // one is created, so settings written there by hand survive.
    installation.installFolder = program;
    const std::string besideProgram = program + kInstallSettingsFileName;
    installation.settingsFile = besideProgram;
    lines = ReadInstallSettings(besideProgram);
    result.outcome = InstallOutcome::FoundBesideProgram;
    if (!lines) {
      if (!CreateInstallSettings(besideProgram, WithoutTrailingSlashes(program))) return fallback();
      lines = ReadInstallSettings(besideProgram);
      if (!lines) {
        platform.message(kCannotOpenInstallSettingsMessage);
        result.outcome = InstallOutcome::Fatal;
        return result;
      }
      result.outcome = InstallOutcome::CreatedBesideProgram;
    }
  }

  if (const auto folder = FindInstallSetting(*lines, kInstallFolderKey)) {
    installation.installFolder = FolderPathOrDot(*folder);
  }
  DeriveFromInstallFolder(installation);
  ApplySettings(installation, *lines);
  ApplyRunnerSettings(installation, *lines, environment);
  return result;
}

}  // namespace korvan
