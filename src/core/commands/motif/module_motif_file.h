#pragma once
// The motif file the module scan reads: the chosen matrices one after the
// other, each a count line ">N" followed by its N non-empty lines.

#include <optional>
#include <string>
#include <vector>

namespace korvan {

// Each line of the file ends with a carriage return, a line feed and a
// carriage return, the bytes the tool has always been given.
inline constexpr const char* kModuleMotifLineEnd = "\r\n\r";

// Writes the file whole from the matrix files, or nothing: the message when
// a matrix cannot be read or the file cannot be written.
std::optional<std::string> WriteModuleMotifFile(const std::string& path,
                                                const std::vector<std::string>& matrixFiles);

}  // namespace korvan
