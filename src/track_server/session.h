#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ini.h"

namespace track_server {

struct Track {
  unsigned long number = 0;  // from the section name "track<number>"
  std::string title;
  std::string type;
  std::string file;  // "src_filename", or "file_path" for folder-like tracks
};

struct Session {
  std::string type;                   // "genome", "cel", "motif", "data" or whatever the file says
  std::optional<std::string> region;  // genome sessions
  std::optional<std::string> num_tracks;
  std::vector<Track> tracks;          // by number, at most the cap
  std::size_t tracks_not_shown = 0;
  std::optional<std::string> source;  // "src_filename" of a cel, motif or data session
  bool multiple_motifs = false;

  // How complete the reading was, for the notes on the page.
  bool bytes_cut = false;
  bool lines_cut = false;
  std::size_t long_lines = 0;
};

inline constexpr std::size_t kMaxTracksShown = 1000;

Session build_session(const IniDocument& doc, std::size_t max_tracks = kMaxTracksShown);

}  // namespace track_server
