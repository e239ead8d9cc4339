#pragma once
// Showing a display-server page in the browser window that already shows
// one. Each page of the display server keeps a live channel to it; the
// workbench asks the server to send the new address down that channel. The
// request carries a token that the server writes at start-up into a file
// only this account can read, so no other account can steer the page.

#include <optional>
#include <string>
#include <string_view>

namespace korvan {

// The port of a display-server session address
// ("http://127.0.0.1:PORT/session?..."); nothing for any other address.
std::optional<int> DisplayServerPortOf(std::string_view url);

// Where the server of the sessions folder (as ServedFolder gives it) on
// that port keeps its token: $XDG_RUNTIME_DIR, else $XDG_CONFIG_HOME (or
// ~/.config), then "/korvan/track_server-PORT-ID.token", ID the 64-bit
// FNV-1a hash of the folder in 16 hexadecimal digits. Per installation: a
// server of another installation that holds the port never gets our pages
// with its own token.
std::optional<std::string> ShowTokenPath(int port, const std::string& servedFolder);

// True when a page of the server took the address; false when no page is
// open, the token cannot be read, or the server does not answer in time
// (an older server, another account's server): the caller then opens the
// desktop browser.
bool ShowInOpenPage(int port, const std::string& servedFolder, const std::string& url);

}  // namespace korvan
