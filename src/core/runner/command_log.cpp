#include "runner/command_log.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "paths/paths.h"

namespace korvan {
namespace {

constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",
                                   "May",     "June",     "July",      "August",
                                   "September", "October", "November", "December"};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForAppend(const std::string& path) { return File(std::fopen(path.c_str(), "ab")); }

void Write(std::FILE* file, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), file);
}

}  // namespace

std::string FormatLogTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[96];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d %s, %s %02d, %d", local.tm_hour, local.tm_min,
                local.tm_sec, kWeekdays[local.tm_wday % 7], kMonths[local.tm_mon % 12],
                local.tm_mday, local.tm_year + 1900);
  return text;
}

bool AppendLogHeader(const std::string& logPath, std::time_t when, const std::string& command) {
  File log = OpenForAppend(logPath);
  if (!log) return false;
  Write(log.get(), "\n >> " + FormatLogTime(when) + "\n >> " + command + "\n");
  return true;
}

bool AppendLogOutputBlock(const std::string& logPath, const std::vector<std::string>& lines) {
  File log = OpenForAppend(logPath);
  if (!log) return false;
  if (lines.empty()) return true;
  Write(log.get(), "\n");
  for (const std::string& line : lines) Write(log.get(), line + "\n");
  return true;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string CommandLogPath(const std::string& folder) {
  return FolderPathOrDot(folder) + kCommandLogName;
}

void AppendFileToCommandLog(const std::string& file, const std::string& folder) {
  File log = OpenForAppend(CommandLogPath(folder));
  if (!log) return;
  File source(std::fopen(file.c_str(), "rb"));
  if (!source) return;
  char buffer[8192];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, source.get())) > 0) {
    std::fwrite(buffer, 1, count, log.get());
  }
  Write(log.get(), "\n >> ");
}

}  // namespace korvan
