#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <httplib.h>

#include "bounded_server.h"
#include "live_channels.h"
#include "session_store.h"

namespace track_server {

inline constexpr const char* kHost = "127.0.0.1";
inline constexpr const char* kServerName = "track_server";
// Every answer names the sessions folder served, percent-encoded, so a
// second start (or the workbench) can tell whether the server on the port
// is its own installation's or another's.
inline constexpr const char* kSessionsFolderHeader = "X-Sessions-Folder";

inline constexpr const char* kShowPath = "/show";
inline constexpr const char* kEventsPath = "/events";

// An HTTP server with the routes "/", "/session", the pages' script and
// event channel, and the workbench's show request, with bounded requests,
// timeouts and a pool of workers. It does not listen yet. sessions_folder
// is the absolute folder the store reads; token is what a show request
// must carry.
std::unique_ptr<BoundedServer> make_server(SessionStore& store, LiveChannels& channels, const std::string& token,
                                           const std::string& sessions_folder);

// The path of a page of this server (on port) that the address names, as a
// page may be sent to it: "/session?..." in visible ASCII only. Empty for
// anything else, above all an outside address.
std::optional<std::string> own_page_path(std::string_view url, int port);

}  // namespace track_server
