#pragma once

#include <string>
#include <string_view>

#include "genome_view.h"
#include "session.h"

namespace track_server {

// The script that keeps a page's live channel; served by the server itself.
inline constexpr const char* kLiveScriptPath = "/static/live.js";

// view is the graphical part of a genome session, null for other sessions;
// picture that of a session showing one file (motif logos, a data table),
// HTML ready to include.
std::string render_session_page(std::string_view name, const Session& session, const GenomeView* view = nullptr,
                                const std::string* picture = nullptr);

// The page's script: it listens on the event channel and goes to the page
// address the server sends.
std::string_view live_script();

// A short page with a heading and one sentence; both are escaped.
std::string render_message_page(std::string_view title, std::string_view message);

// Says what the server is and which sessions folder it shows.
std::string render_index_page(std::string_view sessions_folder);

}  // namespace track_server
