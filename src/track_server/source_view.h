#pragma once

#include <optional>
#include <string>

#include "session.h"
#include "track_drawing.h"

namespace track_server {

// The picture of a session that shows one file: a motif session's logos, a
// data session's table and plot, a cel session's array image. Bad or missing files say why in the
// picture's place.
struct SourceView {
  std::string html;
  FileStamps files;  // every file read (a missing one the empty stamp), for the page cache
};

// Null for a session kind that has no picture (genome, unknown kinds). Relative paths are taken from the
// sessions folder.
std::optional<SourceView> build_source_view(const Session& session, const std::string& sessions_dir);

// Each kind's picture from its file's path.
SourceView build_motif_view(const std::string& path, bool list);
SourceView build_data_view(const std::string& path);
SourceView build_cel_view(const std::string& path);

}  // namespace track_server
