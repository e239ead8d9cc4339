#pragma once
// Showing a URL to the person.

#include <string>

namespace korvan {

class Platform;

// A page of the display server goes to the browser window that already
// shows one of its pages; any other address, or one that no open page took,
// goes to the desktop's web browser. Without a browser the person gets the
// address to open by hand.
void OpenUrlInBrowserWindow(Platform& platform, const std::string& url);

}  // namespace korvan
