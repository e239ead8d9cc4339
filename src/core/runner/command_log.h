#pragma once
// The command log "commands.log" of a working folder: a text file that only
// grows, opened and closed again for every write. Lines end with LF.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace korvan {

inline constexpr const char* kCommandLogName = "commands.log";

// "14:03:22 Monday, March 02, 2009": local time, English names whatever the
// locale, so logs read the same on every machine.
std::string FormatLogTime(std::time_t when);

// Appends "\n >> TIME\n >> COMMAND\n"; false when the log cannot be opened.
bool AppendLogHeader(const std::string& logPath, std::time_t when, const std::string& command);

// Appends "\n" and every line followed by "\n"; nothing for no lines.
// False when the log cannot be opened.
bool AppendLogOutputBlock(const std::string& logPath, const std::vector<std::string>& lines);

// The lines of a text file without their line ends (LF or CR LF); none when
// it cannot be opened.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

// Copies the file's bytes into the folder's log, then " >> " after a line
// feed so the next header continues that line. Nothing at all when either
// cannot be opened. An empty folder means the current folder.
void AppendFileToCommandLog(const std::string& file, const std::string& folder);

// FOLDER/commands.log, the current folder standing in for an empty one.
std::string CommandLogPath(const std::string& folder);

}  // namespace korvan
