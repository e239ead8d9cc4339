#pragma once
// The command log "commands.log" of a working folder: a text file that only
// grows, opened and closed again for every write. Lines end with LF.

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace korvan {

inline constexpr const char* kCommandLogName = "commands.log";

// "14:03:22 Monday, March 02, 2009": local time, English names whatever the
// locale, so logs read the same on every machine.
std::string FormatLogTime(std::time_t when);

// "\n >> TIME\n >> COMMAND\n".
std::string LogHeaderText(std::time_t when, const std::string& command);
// "\n" and every line followed by "\n"; empty for no lines.
std::string LogOutputBlockText(const std::vector<std::string>& lines);
// Appends the text to the log; false when the log cannot be opened.
bool AppendToLog(const std::string& logPath, const std::string& text);

// Appends "\n >> TIME\n >> COMMAND\n"; false when the log cannot be opened.
bool AppendLogHeader(const std::string& logPath, std::time_t when, const std::string& command);

// Appends "\n" and every line followed by "\n"; nothing for no lines.
// False when the log cannot be opened.
bool AppendLogOutputBlock(const std::string& logPath, const std::vector<std::string>& lines);

// A tool may print without end; what the log and the failure message keep
// of its output is bounded by these, the lines at its start and its end.
inline constexpr std::size_t kOutputHeadBytes = 64 * 1024;
inline constexpr std::size_t kOutputTailBytes = 64 * 1024;

// "… N bytes omitted …": stands for the middle of a longer output.
std::string OmittedBytesLine(unsigned long long count);

// The lines of a text file without their line ends (LF or CR LF); none when
// it cannot be opened. Of a file longer than kOutputHeadBytes plus
// kOutputTailBytes only the whole lines within its first and its last so
// many bytes are read, with the omitted-bytes line between them, so any
// output is read in bounded memory.
std::optional<std::vector<std::string>> ReadTextLinesExcerpt(const std::string& path);

// The file's bytes followed by "\n >> "; nothing when it cannot be read.
std::optional<std::string> LogFileCopyText(const std::string& file);

// Copies the file's bytes into the folder's log, then " >> " after a line
// feed so the next header continues that line. Nothing at all when either
// cannot be opened. An empty folder means the current folder.
void AppendFileToCommandLog(const std::string& file, const std::string& folder);

// FOLDER/commands.log, the current folder standing in for an empty one.
std::string CommandLogPath(const std::string& folder);

}  // namespace korvan
