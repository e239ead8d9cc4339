#pragma once

#include <memory>

#include <httplib.h>

#include "session_store.h"

namespace track_server {

inline constexpr const char* kServerName = "track_server";
// Every answer names the sessions folder served, percent-encoded, so a
// second start (or the workbench) can tell whether the server on the port
// is its own installation's or another's.
inline constexpr const char* kSessionsFolderHeader = "X-Sessions-Folder";

// An HTTP server with the routes "/" and "/session" and with bounded
// requests, timeouts and a pool of workers. It does not listen yet.
// sessions_folder is the absolute folder the store reads.
std::unique_ptr<httplib::Server> make_server(SessionStore& store, const std::string& sessions_folder);

}  // namespace track_server
