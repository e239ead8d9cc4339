/*
 * Tests the browser session files. WriteGenomeSession writes a genome-type session: the result
 * tracks first, then the gene, conservation and DNA tracks of the project's default genome.
 * GetItemSessionFile makes or reuses a per-item session named after the item plus "_browser.ini"
 * in the sessions folder. SessionNameOfFile and MakeSessionUrl build the display server's session
 * address. Results are compared as whole file text, so the track numbering, num_tracks and the
 * line order are all checked.
 */
#include <gtest/gtest.h>

#include "browser/genome_session.h"
#include "browser/item_session.h"
#include "browser/session_url.h"
#include "install/installation.h"
#include "project/project.h"
#include "recording_platform.h"
#include "scratch_folder.h"
#include "text/text.h"

namespace korvan {
namespace {

using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

// num_tracks counts the result tracks plus the default genome's tracks; the region line is the
// same in every case.
std::string Header(int tracks) {
  return Sprintf("[session]\ntype=genome\n[genome]\nnum_tracks=%d\nregion=chr1:1-1000\n", tracks);
}

// Two result tracks; the blank in their folder shows that src_filename is written unquoted.
const std::vector<SessionTrack> kResultTracks = {
    SignalTrack("T", "/runs/my run/T.bar"),
    SignalTrack("T_FW", "/runs/my run/T_F.bar"),
};
// The expected text of the two result tracks, numbered 1 and 2.
const std::string kResultSections =
    "[track1]\ntitle=T\ntype=signal\nsrc_filename=/runs/my run/T.bar\n"
    "[track2]\ntitle=T_FW\ntype=signal\nsrc_filename=/runs/my run/T_F.bar\n";

// One parameter row: label names the test instance, and the three flags choose whether a default
// genome exists and whether its gene file and conservation entries are its defaults.
struct GenomeSessionCase {
  const char* label;
  bool defaultGenome;
  bool geneFile;
  bool conservation;
  std::string expected;
};

class BrowserGenomeSession : public ::testing::TestWithParam<GenomeSessionCase> {
 protected:
  RecordingPlatform platform;
  CKorvanProject project{platform};
  ScratchFolder scratch;

  // Returns a reference to the genome the project now owns.
  CGenomeDatabaseItem& AddGenome() {
    auto genome = std::make_unique<CGenomeDatabaseItem>("hg18");
    genome->databaseFolder = "/genomes/hg18/";
    genome->removable = 1;
    CGenomeDatabaseItem* raw = genome.get();
    project.AddItem(std::move(genome));
    return *raw;
  }
};

TEST_P(BrowserGenomeSession, WritesResultTracksThenTheDefaultGenomesTracks) {
  const GenomeSessionCase& c = GetParam();
  // Both sub-items are added in every default-genome case but made defaults only as the flags say,
  // so the expected text shows that non-default sub-items are left out.
  if (c.defaultGenome) {
    // A gene file and a conservation folder that are written only when they
    // are the defaults of their sub-lists.
    CGenomeDatabaseItem& genome = AddGenome();
    CItem* gene = genome.subList(CGenomeDatabaseItem::GeneFile)
                      .AppendNew(types::GENEFILE, "refGene.genefile",
                                 "/genomes/hg18/genefile/refGene.genefile");
    CItem* cons = genome.subList(CGenomeDatabaseItem::Conservation)
                      .AppendNew(types::GENOMECONS, "phastcons", "/genomes/hg18/conservation/phastcons/");
    if (c.geneFile) genome.SetDefaultSubItem(CGenomeDatabaseItem::GeneFile, gene);
    if (c.conservation) genome.SetDefaultSubItem(CGenomeDatabaseItem::Conservation, cons);
    project.SetDefaultGenome(&genome);
  }
  const std::string path = scratch.path() + "T.ini";
  // The older file is longer than the new session, so an exact match proves the file is fully
  // replaced, with no trailing remnant.
  scratch.Write("T.ini", "an older, much longer session of the same title\n\n\n\n\n\n\n\n");

  ASSERT_TRUE(WriteGenomeSession(path, kResultTracks, project));
  EXPECT_EQ(ReadFile(path), c.expected);
}

// Track order is results, gene, conservation, then DNA, and the numbering carries on from the
// result count; DNA alone takes its file_path from databaseFolder.
INSTANTIATE_TEST_SUITE_P(
    BrowserByDefaultGenome, BrowserGenomeSession,
    ::testing::Values(
        GenomeSessionCase{"NoDefaultGenome", false, false, false, Header(2) + kResultSections},
        GenomeSessionCase{"GenomeWithoutDefaults", true, false, false,
                          Header(3) + kResultSections +
                              "[track3]\ntitle=DNA\ntype=nucleotide\nfile_path=/genomes/hg18/\n"},
        GenomeSessionCase{"GenomeWithConservationOnly", true, false, true,
                          Header(4) + kResultSections +
                              "[track3]\ntitle=conservation\ntype=conservation\n"
                              "file_path=/genomes/hg18/conservation/phastcons/\n"
                              "[track4]\ntitle=DNA\ntype=nucleotide\nfile_path=/genomes/hg18/\n"},
        GenomeSessionCase{"GenomeWithGeneFileAndConservation", true, true, true,
                          Header(5) + kResultSections +
                              "[track3]\ntitle=gene\ntype=gene\n"
                              "src_filename=/genomes/hg18/genefile/refGene.genefile\n"
                              "[track4]\ntitle=conservation\ntype=conservation\n"
                              "file_path=/genomes/hg18/conservation/phastcons/\n"
                              "[track5]\ntitle=DNA\ntype=nucleotide\nfile_path=/genomes/hg18/\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// The parent folder does not exist, so writing fails with no platform call.
TEST(BrowserGenomeSessionFailure, ReportsAFolderThatCannotBeWritten) {
  RecordingPlatform platform;
  CKorvanProject project{platform};
  ScratchFolder scratch;
  EXPECT_FALSE(WriteGenomeSession(scratch.path() + "missing/T.ini", kResultTracks, project));
  EXPECT_TRUE(platform.calls.empty()) << "the peak detections show their own message";
}

class BrowserItemSession : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  ScratchFolder scratch;
  // Declared after scratch so it is initialized after it; Folder returns a path ending in "/", and
  // file names are appended to it directly.
  std::string sessions = scratch.Folder("browser/wwwroot/sessions");

  // The item name is the text after the last '/', so "/data/motif1.mat" gives "motif1.mat".
  static std::unique_ptr<CItem> Item(TypeCode type, const std::string& path) {
    auto item = std::make_unique<CItem>(type, path.substr(path.rfind('/') + 1));
    item->filePath = path;
    return item;
  }
};

TEST_F(BrowserItemSession, MotifSessionIsWrittenOnceThenReused) {
  const auto motif = Item(types::MAT, "/data/motif1.mat");
  const std::string expectedPath = sessions + "motif1.mat_browser.ini";
  const std::string expected = "[session]\ntype=motif\n[motif]\nsrc_filename=/data/motif1.mat\n";

  // The first call writes the session under the item name plus "_browser.ini".
  ASSERT_EQ(GetItemSessionFile(*motif, sessions, platform), expectedPath);
  EXPECT_EQ(ReadFile(expectedPath), expected);

  // A session that names the file is kept as it is, even with other lines.
  scratch.Write("browser/wwwroot/sessions/motif1.mat_browser.ini", expected + "# kept\n");
  // The existing file already names this source, so it is returned unchanged, and the extra line
  // survives.
  EXPECT_EQ(GetItemSessionFile(*motif, sessions, platform), expectedPath);
  EXPECT_EQ(ReadFile(expectedPath), expected + "# kept\n");
  // The name is the file name without its folder and last extension; true appends the reload
  // parameter.
  EXPECT_EQ(MakeSessionUrl(kDefaultServerPort, expectedPath, true),
            "http://127.0.0.1:32123/session?name=motif1.mat_browser&reload_session_ini_file=Reload");
  EXPECT_TRUE(platform.calls.empty());
}

TEST_F(BrowserItemSession, NamesakeFromAnotherFolderReplacesAMotifSessionButNotACelSession) {
  // Sessions for the same item names are first made from /old.
  ASSERT_FALSE(GetItemSessionFile(*Item(types::MAT, "/old/motif1.mat"), sessions, platform).empty());
  ASSERT_FALSE(GetItemSessionFile(*Item(types::CEL, "/old/x.cel"), sessions, platform).empty());

  // The motif session names another source, so it is rewritten for /new.
  const std::string motifSession =
      GetItemSessionFile(*Item(types::MAT, "/new/motif1.mat"), sessions, platform);
  EXPECT_EQ(ReadFile(motifSession),
            "[session]\ntype=motif\n[motif]\nsrc_filename=/new/motif1.mat\n");

  // The cel session keeps its /old source under the same path.
  const std::string celSession = GetItemSessionFile(*Item(types::CEL, "/new/x.cel"), sessions, platform);
  EXPECT_EQ(celSession, sessions + "x.cel_browser.ini");
  EXPECT_EQ(ReadFile(celSession), "[session]\ntype=cel\n[cel]\nsrc_filename=/old/x.cel\n");
}

TEST_F(BrowserItemSession, PathMatchIsCaseSensitive) {
  // The stored source differs only in case and still counts as another file, so the session is
  // rewritten.
  scratch.Write("browser/wwwroot/sessions/M.mat_browser.ini",
                "[session]\ntype=motif\n[motif]\nsrc_filename=/DATA/M.mat\n");
  const std::string path = GetItemSessionFile(*Item(types::MAT, "/data/M.mat"), sessions, platform);
  EXPECT_EQ(ReadFile(path), "[session]\ntype=motif\n[motif]\nsrc_filename=/data/M.mat\n");
}

TEST_F(BrowserItemSession, MatrixListSessionMarksMultipleMotifsBeforeTheFile) {
  // A matrix list gets multiple_motifs=1 ahead of src_filename, and the blank stays in the file
  // name.
  const std::string path =
      GetItemSessionFile(*Item(types::MATL, "/data/my motifs.matl"), sessions, platform);
  EXPECT_EQ(path, sessions + "my motifs.matl_browser.ini");
  EXPECT_EQ(ReadFile(path),
            "[session]\ntype=motif\n[motif]\nmultiple_motifs=1\nsrc_filename=/data/my motifs.matl\n");
}

TEST_F(BrowserItemSession, UnwritableSessionsFolderGivesMessageAndEmptyPath) {
  const auto cel = Item(types::CEL, "/data/x.cel");
  // A missing folder gives an empty path and a message; an empty path then gives an empty session
  // name.
  EXPECT_EQ(GetItemSessionFile(*cel, scratch.path() + "no such folder/", platform), "");
  EXPECT_EQ(platform.messages, std::vector<std::string>{"Cannot open destination ini file!\n"});
  EXPECT_EQ(MakeSessionUrl(kDefaultServerPort, "", false), "http://127.0.0.1:32123/session?name=");
}

TEST(BrowserSessionName, DropsFolderAndLastExtensionOnly) {
  struct Case {
    const char* path;
    const char* name;
  };
  // Only the final extension is dropped: a dot in a folder name plays no part, and a name without
  // a dot stays whole.
  for (const Case& c : {Case{"/s/A.mat_browser.ini", "A.mat_browser"},
                        Case{"/a.b/peaks", "peaks"},
                        Case{"relative.v2.ini", "relative.v2"}}) {
    EXPECT_EQ(SessionNameOfFile(c.path), c.name) << c.path;
  }

  // The name comes from the item's name, not from its file path.
  CItem peaks(types::BROWSERINI, "peaks.ini");
  peaks.filePath = "/elsewhere/other name.ini";
  EXPECT_EQ(MakeSessionUrl(kDefaultServerPort, peaks, false), "http://127.0.0.1:32123/session?name=peaks");
  CItem noDot(types::BROWSERINI, "peaks");
  // The port given to MakeSessionUrl appears in the address.
  EXPECT_EQ(MakeSessionUrl(32200, noDot, true),
            "http://127.0.0.1:32200/session?name=peaks&reload_session_ini_file=Reload")
      << "the installation's port";
}

}  // namespace
}  // namespace korvan
