/*
 * Builds the message of FormatError by prefixing the file and, when known, the line, and adds the
 * system's text for an errno value.
 */
#include "formats/format_error.h"

#include <cstring>

namespace korvan::formats {

namespace {

std::string Located(const std::string& file, std::uint64_t line, const std::string& message) {
  if (line == 0) return file + ": " + message;
  return file + ":" + std::to_string(line) + ": " + message;
}

}  // namespace

FormatError::FormatError(std::string file, std::uint64_t line, const std::string& message)
    : std::runtime_error(Located(file, line, message)), file_(std::move(file)), line_(line) {}

std::string WithSystemReason(const std::string& message, int error) {
  return message + ": " + std::strerror(error);
}

}  // namespace korvan::formats
