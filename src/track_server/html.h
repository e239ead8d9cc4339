#pragma once

#include <string>
#include <string_view>

#include "session.h"

namespace track_server {

std::string render_session_page(std::string_view name, const Session& session);

// A short page with a heading and one sentence; both are escaped.
std::string render_message_page(std::string_view title, std::string_view message);

// Says what the server is and which sessions folder it shows.
std::string render_index_page(std::string_view sessions_folder);

}  // namespace track_server
