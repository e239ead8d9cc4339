/*
 * Assembles a genome session as text: the caller's result tracks first, then the default genome's
 * tracks. Each track is written as a numbered [trackN] section with its title, its type, and its
 * file under the key the track names. WriteGenomeSession takes the default genome from the project
 * and passes the text to WriteFileAtomically.
 */
#include "browser/genome_session.h"

#include "browser/session_format.h"
#include "fileio/atomic_file.h"
#include "project/project.h"
#include "text/text.h"

namespace korvan {

SessionTrack SignalTrack(std::string title, std::string file) {
  return {std::move(title), "signal", std::string(session::kSrcFilename), std::move(file)};
}

namespace {

// The gene and conservation tracks appear only when the genome has a default sub-item of that
// kind. The DNA track is always added and points at the database folder under file_path.
std::vector<SessionTrack> GenomeTracks(const CGenomeDatabaseItem& genome) {
  std::vector<SessionTrack> tracks;
  if (const CItem* gene = genome.DefaultSubItem(CGenomeDatabaseItem::GeneFile)) {
    tracks.push_back({"gene", "gene", std::string(session::kSrcFilename), gene->filePath});
  }
  if (const CItem* conservation = genome.DefaultSubItem(CGenomeDatabaseItem::Conservation)) {
    tracks.push_back({"conservation", "conservation", std::string(session::kFilePath),
                      conservation->filePath});
  }
  tracks.push_back({"DNA", "nucleotide", std::string(session::kFilePath), genome.databaseFolder});
  return tracks;
}

}  // namespace

std::string GenomeSessionText(const std::vector<SessionTrack>& resultTracks,
                              const CGenomeDatabaseItem* defaultGenome) {
  // Copied because the caller's list is const and the genome tracks must be appended after it.
  std::vector<SessionTrack> tracks = resultTracks;
  if (defaultGenome != nullptr) {
    for (SessionTrack& track : GenomeTracks(*defaultGenome)) tracks.push_back(std::move(track));
  }

  std::string text;
  session::AppendLine(text, session::kSessionHeader);
  session::AppendLine(text, "type=genome");
  session::AppendLine(text, "[genome]");
  // num_tracks counts result and genome tracks together, so it comes after the append. For
  // example, two result tracks and a genome with both defaults give num_tracks=5 and sections
  // [track1] to [track5].
  session::AppendLine(text, Sprintf("num_tracks=%d", static_cast<int>(tracks.size())));
  session::AppendLine(text, session::kFirstRegion);
  int number = 0;
  for (const SessionTrack& track : tracks) {
    session::AppendLine(text, Sprintf("[track%d]", ++number));
    session::AppendValue(text, "title", track.title);
    session::AppendValue(text, "type", track.type);
    session::AppendValue(text, track.fileKey, track.file);
  }
  return text;
}

bool WriteGenomeSession(const std::string& path, const std::vector<SessionTrack>& resultTracks,
                        const CKorvanProject& project) {
  return WriteFileAtomically(path, GenomeSessionText(resultTracks, project.defaultGenome()));
}

}  // namespace korvan
