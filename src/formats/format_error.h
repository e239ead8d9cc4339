#pragma once
// The one error every reader and writer throws: what went wrong, with the
// file and, for text files, the line (1-based) it went wrong on.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace korvan::formats {

class FormatError : public std::runtime_error {
 public:
  // line 0: the problem has no line (a binary file, a file that will not
  // open); what() is then "FILE: MESSAGE", else "FILE:LINE: MESSAGE".
  FormatError(std::string file, std::uint64_t line, const std::string& message);

  const std::string& file() const { return file_; }
  std::uint64_t line() const { return line_; }

 private:
  std::string file_;
  std::uint64_t line_;
};

// "MESSAGE: the system's reason" for a failed call that set errno.
std::string WithSystemReason(const std::string& message, int error);

}  // namespace korvan::formats
