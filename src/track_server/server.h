#pragma once

#include <memory>

#include <httplib.h>

#include "session_store.h"

namespace track_server {

inline constexpr const char* kServerName = "track_server";

// An HTTP server with the routes "/" and "/session" and with bounded
// requests, timeouts and a pool of workers. It does not listen yet.
std::unique_ptr<httplib::Server> make_server(SessionStore& store);

}  // namespace track_server
