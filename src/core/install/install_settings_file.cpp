/*
 * Reads the settings file as trimmed lines, looks up a setting as the rest of the first line
 * starting with its key, and writes the one-line file.
 */
#include "install/install_settings_file.h"

#include <fstream>

#include "text/text.h"

namespace korvan {

std::optional<std::vector<std::string>> ReadInstallSettings(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.emplace_back(Trim(line, " \t\r\n"));
  return lines;
}

std::optional<std::string> FindInstallSetting(const std::vector<std::string>& lines,
                                              const std::string& key) {
  for (const std::string& line : lines) {
    // The key includes '=', so "Korvan=" does not match the line "KorvanX=1".
    if (StartsWith(line, key)) return line.substr(key.size());
  }
  return std::nullopt;
}

bool CreateInstallSettings(const std::string& path, const std::string& installFolder) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << kInstallFolderKey << installFolder << '\n';
  // A write that failed makes flush report false.
  return static_cast<bool>(out.flush());
}

}  // namespace korvan
