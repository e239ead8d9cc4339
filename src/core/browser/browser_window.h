#pragma once
// Showing a URL to the person.

#include <string>

namespace korvan {

class Platform;
struct Installation;

inline constexpr const char* kNotOurDisplayServerMessage =
    "The display server on port %d shows another installation's sessions (in %s), not this "
    "one's. \"Restart server\" in the File menu starts this installation's own.";

// A page of the display server goes to the browser window that already
// shows one of its pages; any other address, or one that no open page took,
// goes to the desktop's web browser. Without a browser the person gets the
// address to open by hand. A page whose port another installation's server
// holds is not opened at all: it would show that installation's sessions.
void OpenUrlInBrowserWindow(Platform& platform, const Installation& installation, const std::string& url);

}  // namespace korvan
