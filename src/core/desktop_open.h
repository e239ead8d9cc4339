#pragma once
// Handing files and addresses to the desktop's own programs. Where the
// desktop has none, the person is told which file or address it was, and it
// is put on the clipboard to be opened by hand.

#include <string>

namespace korvan {

class Platform;

inline constexpr const char* kNoProgramForFileMessage = "No program is set up to open %s.";
inline constexpr const char* kNoProgramForUrlMessage = "No web browser could be started for %s.";
inline constexpr const char* kCopiedToClipboardNote =
    " It has been copied to the clipboard, so you can open it by hand.";

// Opens the file with the program the desktop associates with it; an empty
// path (an item without a file) opens nothing.
void OpenFileWithDesktop(Platform& platform, const std::string& path);

// Opens the address in the desktop's web browser.
void OpenUrlWithDesktop(Platform& platform, const std::string& url);

}  // namespace korvan
