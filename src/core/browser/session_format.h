#pragma once
// The pieces of a browser session file that more than one writer uses.
// Session files are ini-style lines ended by LF; values are written as they
// are, unquoted, even when a path holds blanks, because the display server
// reads them that way.

#include <string>
#include <string_view>

namespace korvan::session {

inline constexpr std::string_view kSessionHeader = "[session]";
inline constexpr std::string_view kSrcFilename = "src_filename";
inline constexpr std::string_view kFilePath = "file_path";
inline constexpr std::string_view kFirstRegion = "region=chr1:1-1000";

// Appends the line and its LF.
inline void AppendLine(std::string& text, std::string_view line) {
  text.append(line);
  text.push_back('\n');
}

// Appends "key=value" and its LF.
inline void AppendValue(std::string& text, std::string_view key, std::string_view value) {
  text.append(key);
  text.push_back('=');
  AppendLine(text, value);
}

}  // namespace korvan::session
