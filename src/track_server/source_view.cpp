/*
 * Chooses the one-file picture of a motif, data or cel session, resolving the session's source
 * against the sessions folder.
 */
#include "source_view.h"

#include "names.h"

namespace track_server {

std::optional<SourceView> build_source_view(const Session& session, const std::string& sessions_dir) {
  if (session.type != "motif" && session.type != "data" && session.type != "cel") return std::nullopt;
  // With no file to read, the picture carries no stamps, so the page depends only on the session
  // file.
  if (!session.source || session.source->empty())
    return SourceView{"<p class=\"note\">Not drawn: the session names no file.</p>\n", {}};
  const std::string path = file_in(sessions_dir, *session.source);
  if (session.type == "cel") return build_cel_view(path);
  return session.type == "motif" ? build_motif_view(path, session.multiple_motifs) : build_data_view(path);
}

}  // namespace track_server
