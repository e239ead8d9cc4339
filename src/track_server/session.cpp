/*
 * Turns a parsed INI document into a Session. The "session" and "genome" sections give the kind,
 * the region and the declared track count. Each section named "track" plus a number becomes a
 * Track, and a cel, motif or data session takes its source file from the section named after its
 * kind. Tracks are put in order by number before the cap is applied, so the lowest numbers are
 * kept. bytes_cut is left for the caller, which knows how the file was read.
 */
#include "session.h"

#include <algorithm>
#include <charconv>

namespace track_server {

namespace {

// Only "track" followed by nothing but decimal digits counts. "track12" gives 12, while "track",
// "track 3", "track+3", "track3a" and numbers too large for unsigned long are not tracks.
std::optional<unsigned long> track_number(const std::string& section) {
  constexpr std::string_view prefix = "track";
  if (section.size() <= prefix.size() || section.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  unsigned long n = 0;
  const char* first = section.data() + prefix.size();
  const char* last = section.data() + section.size();
  auto [ptr, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return n;
}

// The first entry with the key wins, and a missing key and an empty value both give "".
std::string first_value(const IniSection& s, std::string_view key) {
  for (const auto& e : s.entries)
    if (e.key == key) return e.value;
  return {};
}

Track make_track(unsigned long number, const IniSection& s) {
  Track t;
  t.number = number;
  t.title = first_value(s, "title");
  t.type = first_value(s, "type");
  // Signal and gene tracks name a file, conservation and nucleotide tracks a
  // file or folder under another key; take whichever the writer used.
  bool path_first = t.type == "conservation" || t.type == "nucleotide";
  // An empty value under the preferred key also falls back to the other key, not only a missing
  // one.
  std::string a = first_value(s, path_first ? "file_path" : "src_filename");
  t.file = a.empty() ? first_value(s, path_first ? "src_filename" : "file_path") : a;
  return t;
}

}  // namespace

Session build_session(const IniDocument& doc, std::size_t max_tracks) {
  Session session;
  session.type = doc.value("session", "type").value_or("");
  session.region = doc.value("genome", "region");
  session.num_tracks = doc.value("genome", "num_tracks");
  session.lines_cut = doc.lines_cut;
  session.long_lines = doc.long_lines;

  for (const auto& section : doc.sections) {
    auto number = track_number(section.name);
    if (number) session.tracks.push_back(make_track(*number, section));
  }
  // The sort is stable, so tracks that share a number keep their order in the file. Example: with
  // 1200 tracks and the default cap of 1000, the 1000 lowest numbers stay and 200 are counted as
  // not shown.
  std::stable_sort(session.tracks.begin(), session.tracks.end(),
                   [](const Track& a, const Track& b) { return a.number < b.number; });
  if (session.tracks.size() > max_tracks) {
    session.tracks_not_shown = session.tracks.size() - max_tracks;
    session.tracks.resize(max_tracks);
  }

  // The kind also names the section that holds src_filename. multiple_motifs is set only by the
  // exact value "1".
  if (session.type == "cel" || session.type == "motif" || session.type == "data") {
    session.source = doc.value(session.type, "src_filename");
    session.multiple_motifs = session.type == "motif" && doc.value("motif", "multiple_motifs") == "1";
  }
  return session;
}

}  // namespace track_server
