/*
 * Builds the error text for a source file that could not be opened, and shows it, naming the path.
 */
#include "source_file_error.h"

#include "platform.h"

namespace korvan {

std::string CannotOpenSourceText(const std::string& path) {
  return std::string(kCannotOpenSource) + "\n" + path;
}

void ReportCannotOpenSource(Platform& platform, const std::string& path) {
  platform.error(CannotOpenSourceText(path));
}

}  // namespace korvan
