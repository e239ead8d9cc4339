#pragma once

#include <iosfwd>

#include "options.h"
#include "server.h"

namespace track_server {

// Binds 127.0.0.1:port and serves until SIGINT, SIGTERM or SIGHUP. When
// another track_server of the same sessions folder already holds the port,
// says so and returns 0 at once, leaving that one alone; one of another
// folder is an error (1), since its pages would not be ours. Returns the
// process exit status.
int run_server(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace track_server
