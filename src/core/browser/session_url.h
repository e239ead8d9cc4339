#pragma once
// Display-server addresses of browser sessions. The server finds a session
// by name in its own sessions folder; the name goes into the URL unescaped,
// as the server expects it, and the server confines itself to that folder.

#include <string>
#include <string_view>

namespace korvan {

class CItem;

inline constexpr std::string_view kDisplayServerHost = "127.0.0.1";
inline constexpr std::string_view kSessionPath = "/session?name=";
inline constexpr std::string_view kReloadSuffix = "&reload_session_ini_file=Reload";

// The session file's name without folder and without its last extension:
// /s/A.mat_browser.ini gives A.mat_browser.
std::string SessionNameOfFile(std::string_view sessionFile);

// A BROWSERINI item's name up to its last "."; its folder plays no part.
std::string SessionNameOfItem(const CItem& item);

// "http://127.0.0.1:PORT"; the port is the installation's.
std::string DisplayServerBase(int port);

// With reload the server reads the file again even when it knows it.
std::string SessionUrlForName(int port, std::string_view name, bool reload);
std::string MakeSessionUrl(int port, std::string_view sessionFile, bool reload);
std::string MakeSessionUrl(int port, const CItem& browserIniItem, bool reload);

}  // namespace korvan
