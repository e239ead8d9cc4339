#pragma once
// Genome sessions: the result tracks of a peak detection followed by the
// tracks of the project's default genome database.

#include <string>
#include <vector>

namespace korvan {

class CKorvanProject;
class CGenomeDatabaseItem;

struct SessionTrack {
  std::string title;
  std::string type;     // "signal", "gene", "conservation" or "nucleotide"
  std::string fileKey;  // "src_filename" or "file_path"
  std::string file;
};

// A "signal" track showing the file.
SessionTrack SignalTrack(std::string title, std::string file);

// The whole session text. The genome tracks (gene, conservation, DNA) follow
// the result tracks only when there is a default genome; the gene and
// conservation tracks only when that genome has a default of each.
std::string GenomeSessionText(const std::vector<SessionTrack>& resultTracks,
                              const CGenomeDatabaseItem* defaultGenome);

// Writes the session of the project's default genome to the path, replacing
// the file whole. False when it could not be written; the caller reports it.
bool WriteGenomeSession(const std::string& path, const std::vector<SessionTrack>& resultTracks,
                        const CKorvanProject& project);

}  // namespace korvan
