/*
 * Builds and appends the text of the command log: a header with the time and command line, blocks
 * of tool output lines, and raw copies of files. Every append opens the log in append mode and
 * closes it on return, so nothing is held open between writes. Tool output is read back through
 * ReadTextLinesExcerpt. It keeps only whole lines from the first kOutputHeadBytes and last
 * kOutputTailBytes of the file, with one omitted-bytes line between them.
 */
#include "runner/command_log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "paths/paths.h"

namespace korvan {
namespace {

constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",
                                   "May",     "June",     "July",      "August",
                                   "September", "October", "November", "December"};

// Closes the stream when the File that owns it is destroyed, so every early return releases the
// handle.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForAppend(const std::string& path) { return File(std::fopen(path.c_str(), "ab")); }

void Write(std::FILE* file, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), file);
}

// Up to `count` bytes from the stream's position.
std::string ReadBytes(std::istream& in, std::size_t count) {
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  // Shrinks to the bytes actually read, so a short file or a read past the end yields fewer bytes,
  // not trailing zeros.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Each line of the text without its LF or CR LF; a last line needs no end.
void AppendLines(std::vector<std::string>& lines, std::string_view text) {
  // For the text a, CR LF, b, LF this gives the lines a and b. A final line end adds no empty
  // line, while LF LF gives two empty lines.
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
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

std::string LogHeaderText(std::time_t when, const std::string& command) {
  return "\n >> " + FormatLogTime(when) + "\n >> " + command + "\n";
}

std::string LogOutputBlockText(const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  std::string text = "\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

bool AppendToLog(const std::string& logPath, const std::string& text) {
  File log = OpenForAppend(logPath);
  if (!log) return false;
  Write(log.get(), text);
  return true;
}

bool AppendLogHeader(const std::string& logPath, std::time_t when, const std::string& command) {
  return AppendToLog(logPath, LogHeaderText(when, command));
}

bool AppendLogOutputBlock(const std::string& logPath, const std::vector<std::string>& lines) {
  return AppendToLog(logPath, LogOutputBlockText(lines));
}

std::string OmittedBytesLine(unsigned long long count) {
  return "\u2026 " + std::to_string(count) + " bytes omitted \u2026";
}

std::optional<std::vector<std::string>> ReadTextLinesExcerpt(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  // A failed tellg returns -1, which is clamped to a size of 0.
  const auto size = static_cast<unsigned long long>(std::max<std::streamoff>(in.tellg(), 0));
  in.seekg(0);
  std::vector<std::string> lines;
  // With both limits at 64 KiB, any file up to 131072 bytes is read whole in one call.
  if (size <= kOutputHeadBytes + kOutputTailBytes) {
    AppendLines(lines, ReadBytes(in, kOutputHeadBytes + kOutputTailBytes));
    return lines;
  }
  // Cut at line ends where there are any, so no line is shown half.
  std::string head = ReadBytes(in, kOutputHeadBytes);
  if (const auto end = head.rfind('\n'); end != std::string::npos) head.resize(end + 1);
  in.seekg(static_cast<std::streamoff>(size - kOutputTailBytes));
  std::string tail = ReadBytes(in, kOutputTailBytes);
  // The tail is cut after its first LF unless that LF is its last byte, so a tail whose only line
  // end closes it is kept whole.
  if (const auto end = tail.find('\n'); end != std::string::npos && end + 1 < tail.size()) {
    tail.erase(0, end + 1);
  }
  AppendLines(lines, head);
  // For example, a size of 200000 with the head trimmed to 65500 bytes and the tail to 65000 bytes
  // gives 69500 bytes omitted.
  lines.push_back(OmittedBytesLine(size - head.size() - tail.size()));
  AppendLines(lines, tail);
  return lines;
}

std::string CommandLogPath(const std::string& folder) {
  return FolderPathOrDot(folder) + kCommandLogName;
}

std::optional<std::string> LogFileCopyText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // The whole file is read into memory, unlike the bounded excerpt.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text + "\n >> ";
}

void AppendFileToCommandLog(const std::string& file, const std::string& folder) {
  File log = OpenForAppend(CommandLogPath(folder));
  if (!log) return;
  File source(std::fopen(file.c_str(), "rb"));
  if (!source) return;
  char buffer[8192];
  std::size_t count = 0;
  // Copies in 8 KiB chunks until fread returns 0, so memory stays bounded for a file of any size.
  while ((count = std::fread(buffer, 1, sizeof buffer, source.get())) > 0) {
    std::fwrite(buffer, 1, count, log.get());
  }
  Write(log.get(), "\n >> ");
}

}  // namespace korvan
