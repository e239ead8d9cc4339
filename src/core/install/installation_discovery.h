#pragma once
// Finding the installation at start-up: "Korvan.ini" in the current folder,
// else beside the program (created there when missing), else a fallback
// that keeps the tools beside the program and puts everything the workbench
// writes (sessions, downloads) in the user's data folder: an installation
// the user cannot write to, such as a package under /usr, runs that way.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "install/installation.h"
#include "platform.h"

namespace korvan {

inline constexpr const char* kCannotOpenInstallSettingsMessage =
    "Unable to open or create Korvan.ini";

enum class InstallOutcome {
  FoundInCurrentFolder,
  FoundBesideProgram,
  CreatedBesideProgram,
  Fallback,
  // The message has been shown; the process must end with exit code 0.
  Fatal,
};

struct InstallDiscovery {
  Installation installation;
  InstallOutcome outcome = InstallOutcome::Fatal;
};

// Reads one environment variable; nothing when it is not set.
using EnvironmentGetter = std::function<std::optional<std::string>(const std::string& name)>;

// The process's own environment.
std::optional<std::string> SystemEnvironment(const std::string& name);

// Sets the folders derived from the installation folder (which ends with
// '/').
void DeriveFromInstallFolder(Installation& installation);

// currentFolder and programFolder may or may not end with '/'; an empty
// currentFolder means the current folder.
InstallDiscovery DiscoverInstallation(Platform& platform, const std::string& currentFolder,
                                      const std::string& programFolder,
                                      const EnvironmentGetter& environment = SystemEnvironment);

// The user's own settings file, whose Runner= and SlurmOptions= override
// the installation's: $XDG_CONFIG_HOME/korvan/Korvan.ini (an absolute
// XDG_CONFIG_HOME), else ~/.config/korvan/Korvan.ini.
std::string UserSettingsFile(const EnvironmentGetter& environment = SystemEnvironment);

// Reads the runner settings of the installation's lines and the user's file.
void ApplyRunnerSettings(Installation& installation, const std::vector<std::string>& lines,
                         const EnvironmentGetter& environment = SystemEnvironment);

// Takes NetAffxSource= from the installation's Korvan.ini as it is now, so
// that an edit made while the workbench runs counts at the next download;
// unchanged when the file cannot be read.
void RereadNetAffxSource(Installation& installation);

// Creates the folders a fallback installation writes into, in the user's
// data folder; nothing for an installation found through Korvan.ini.
void PrepareWrittenFolders(const InstallDiscovery& found);

}  // namespace korvan
