// The session file reader: ini text to a session, and what it does with
// line ends, limits and odd bytes.
#include <gtest/gtest.h>

#include "ini.h"
#include "session.h"

namespace track_server {
namespace {

TEST(IniReader, LineEndsBlanksCaseAndRepeatsReadLikeAnIniFile) {
  // A byte-order mark, a comment, a header in another case, spaces around the key and value, a
  // repeated key, a repeated header and a line without "=".
  const std::string lf = "\xEF\xBB\xBF; written by hand\n[Session]\n Type = genome \n[genome]\nregion=chr2:5-9\n"
                         "region=chr9:1-2\n[session]\ntype=cel\nstray line\n";
  std::string crlf;
  // The same text with CRLF line ends must read the same way.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& text : {lf, crlf}) {
    IniDocument doc = parse_ini(text);
    EXPECT_EQ(doc.value("SESSION", "type"), "genome");  // first value wins, repeated header merges
    EXPECT_EQ(doc.value("genome", "region"), "chr2:5-9");
    // Two sections, because the second [session] header joins the first one.
    EXPECT_EQ(doc.sections.size(), 2u);
    // A line without "=" gives no key.
    EXPECT_FALSE(doc.value("genome", "stray line"));
  }
}

TEST(IniReader, LimitsCutLinesAndStopReading) {
  std::string text = "[a]\nk=" + std::string(100, 'x') + "\n";
  for (int i = 0; i < 50; ++i) text += "n" + std::to_string(i) + "=v\n";
  // With 20 bytes a line, "k=" leaves room for 18 letters. Ten lines allowed: the header, k and n0
  // to n7, so nine entries.
  IniDocument doc = parse_ini(text, IniLimits{.max_line_bytes = 20, .max_lines = 10});
  EXPECT_EQ(doc.value("a", "k"), std::string(18, 'x'));
  EXPECT_EQ(doc.long_lines, 1u);
  EXPECT_TRUE(doc.lines_cut);
  EXPECT_EQ(doc.sections[0].entries.size(), 9u);
}

TEST(IniReader, NulByteMarksBinary) {
  // The NUL makes the whole document binary, and it is returned with no sections.
  IniDocument doc = parse_ini(std::string("[session]\ntype=genome\n\0\x01", 25));
  EXPECT_TRUE(doc.binary);
  EXPECT_TRUE(doc.sections.empty());
}

TEST(SessionBuilder, TracksInNumberOrderWithTheFileKeyOfTheirType) {
  // Tracks are in file order 10, 2, 1 but must come out sorted by number. A signal reads
  // src_filename, a nucleotide track file_path, and trackx and the bare track are not tracks.
  IniDocument doc = parse_ini(
      "[session]\ntype=genome\n[genome]\nnum_tracks=3\nregion=chr1:1-1000\n"
      "[track10]\ntitle=ten\ntype=signal\nsrc_filename=/s.bar\nfile_path=/wrong\n"
      "[track2]\ntitle=DNA\ntype=nucleotide\nsrc_filename=/wrong\nfile_path=/g/\n"
      "[track1]\ntitle=cons\ntype=conservation\nsrc_filename=/only.bar\n"
      "[trackx]\ntitle=not a track\n[track]\ntitle=nor this\n");
  Session s = build_session(doc);
  EXPECT_EQ(s.type, "genome");
  EXPECT_EQ(s.region, "chr1:1-1000");
  ASSERT_EQ(s.tracks.size(), 3u);
  EXPECT_EQ(s.tracks[0].title, "cons");
  EXPECT_EQ(s.tracks[0].file, "/only.bar");  // the other key when the usual one is missing
  EXPECT_EQ(s.tracks[1].file, "/g/");
  EXPECT_EQ(s.tracks[2].number, 10u);
  EXPECT_EQ(s.tracks[2].file, "/s.bar");
}

TEST(SessionBuilder, TrackCapCountsWhatIsLeftOut) {
  std::string text = "[session]\ntype=genome\n";
  for (int i = 1; i <= 12; ++i) text += "[track" + std::to_string(i) + "]\ntitle=t\n";
  // The cap of 5 keeps the five lowest numbers and counts the other seven as not shown.
  Session s = build_session(parse_ini(text), 5);
  EXPECT_EQ(s.tracks.size(), 5u);
  EXPECT_EQ(s.tracks_not_shown, 7u);
  EXPECT_EQ(s.tracks.back().number, 5u);
}

TEST(SessionBuilder, SourceComesFromTheSectionOfTheSessionType) {
  // The source comes only from the section named by the type, so the cel section is ignored.
  Session motif = build_session(parse_ini("[session]\ntype=motif\n[cel]\nsrc_filename=/no.cel\n"
                                          "[motif]\nmultiple_motifs=1\nsrc_filename=/m.matl\n"));
  EXPECT_EQ(motif.source, "/m.matl");
  EXPECT_TRUE(motif.multiple_motifs);
  Session genome = build_session(parse_ini("[session]\ntype=genome\n[data]\nsrc_filename=/d.txt\n"));
  // A genome session takes no source even when a data section exists.
  EXPECT_FALSE(genome.source);
}

}  // namespace
}  // namespace track_server
