#pragma once
// "data" sessions: the display server shows one result file.

#include <string>

namespace korvan {

// "[session]", "type=data", "[data]", "src_filename=" and the file.
std::string DataSessionText(const std::string& resultFile);

// Writes the session whole; false when it could not be written.
bool WriteDataSession(const std::string& sessionPath, const std::string& resultFile);

}  // namespace korvan
