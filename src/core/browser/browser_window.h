#pragma once
// Showing a URL to the person.

#include <string>

namespace korvan {

class Platform;

// Opens the URL in the desktop's web browser, which reuses its open window
// or makes a new one. Without a browser the person gets the address to open
// by hand.
void OpenUrlInBrowserWindow(Platform& platform, const std::string& url);

}  // namespace korvan
