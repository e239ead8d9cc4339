#pragma once
// The installation settings file "Korvan.ini": plain lines, no sections.
// A setting is the rest of the first line that begins with its key, after
// blanks, tabs, CR and LF are trimmed from both ends of the line. Keys are
// case-sensitive.

#include <optional>
#include <string>
#include <vector>

namespace korvan {

inline constexpr const char* kInstallSettingsFileName = "Korvan.ini";
inline constexpr const char* kInstallFolderKey = "Korvan=";
inline constexpr const char* kUcscBaseKey = "UcscBase=";
inline constexpr const char* kLargeFileViewerKey = "LargeFileViewer=";
inline constexpr const char* kNetAffxIdKey = "NetAffxId=";
inline constexpr const char* kNetAffxSourceKey = "NetAffxSource=";
inline constexpr const char* kServerPortKey = "ServerPort=";

// The trimmed lines of the file; none when it cannot be opened for reading.
std::optional<std::vector<std::string>> ReadInstallSettings(const std::string& path);

// The value of the first line beginning with the key (which ends with '=').
std::optional<std::string> FindInstallSetting(const std::vector<std::string>& lines,
                                              const std::string& key);

// Writes the single line "Korvan=FOLDER\n"; false when the file cannot be
// created.
bool CreateInstallSettings(const std::string& path, const std::string& installFolder);

}  // namespace korvan
