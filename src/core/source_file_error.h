#pragma once
// A file the workbench was asked to read and could not: said as an error
// that names the file, so the person knows which one to look for.

#include <string>

namespace korvan {

class Platform;

inline constexpr const char* kCannotOpenSource = "Couldn't open source file!";

// "Couldn't open source file!" and, on the line below, the path.
std::string CannotOpenSourceText(const std::string& path);
void ReportCannotOpenSource(Platform& platform, const std::string& path);

}  // namespace korvan
