#pragma once
#include <string>
#include <string_view>

namespace korvan {

// Writes the whole content to a temporary file in the destination's folder
// and renames it over the destination, so a failed or interrupted write
// leaves the old file as it was. A symbolic link is written through: the
// file it points at gets the content and keeps its mode, the link stays. A
// file that may not be written (no write bit, or the access rules refuse
// this user) is left alone. False when the file could not be written.
bool WriteFileAtomically(const std::string& path, std::string_view content);

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& content);

}  // namespace korvan
