#pragma once
// The lines of a motif matrix file, read the way all three matrix actions
// read them: in pieces of at most 999 characters, each cut at its first CR
// or LF.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace korvan {

// A CR LF pair counts as one line end. A line longer than 999 characters
// arrives as several entries; a last line without a line end is kept.
std::vector<std::string> SplitMatrixLines(std::string_view content);

// The file's lines; nothing after showing "Unable to open file".
std::optional<std::vector<std::string>> ReadMatrixLines(const std::string& path, Platform& platform);

}  // namespace korvan
