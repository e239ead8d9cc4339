#pragma once

#include <string>

namespace korvan {

// The process's current folder without a final '/'; empty when it cannot
// be read (removed, or too deep).
std::string CurrentFolder();

// A relative path made absolute against the current folder; an absolute or
// empty path, or one that cannot be resolved, is returned unchanged.
std::string AbsoluteFromCurrentFolder(const std::string& path);

}  // namespace korvan
