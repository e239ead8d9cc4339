/*
 * Tests ShowRegionInBrowser. It either rewrites the project's default browser session with the new
 * region and asks the local display server on the installation's port to reload it, or, when UCSC
 * is chosen or there is no default session, opens a UCSC hgTracks address for the project's
 * genome. The fixture copies a session file with CR LF line ends into a scratch folder and makes
 * it the default session. RecordingPlatform captures the opened URLs and the messages. A session
 * that cannot be read or written is reported by a message, and then nothing opens.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "browser/region_display.h"
#include "install/installation.h"
#include "project/project.h"
#include "recording_platform.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

// The reload address for the session item peaks.ini on port 32321: the name is the item name
// without its extension.
constexpr const char* kPeaksReload =
    "http://127.0.0.1:32321/session?name=peaks&reload_session_ini_file=Reload";

class BrowserRegion : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  CKorvanProject project{platform};
  ScratchFolder scratch;
  Installation installation;

  // The port matches kPeaksReload, and ucscBase is the prefix the expected UCSC addresses begin
  // with.
  BrowserRegion() {
    installation.ucscBase = "https://ucsc.example.org";
    installation.serverPort = 32321;
  }

  // A session written by an old Windows peak detection: CR LF line ends,
  // blanks around some lines, four tracks.
  std::string AddDefaultSession(const std::string& itemName = "peaks.ini") {
    const std::string path = scratch.path() + "sessions/" + itemName;
    // copy_file fails when the target already exists, so each test adds a given session name only
    // once.
    std::filesystem::create_directories(scratch.path() + "sessions");
    std::filesystem::copy_file(KORVAN_TEST_DATA "/browser/windows_peaks.ini", path);
    auto item = std::make_unique<CItem>(types::BROWSERINI, itemName);
    item->filePath = path;
    item->removable = 1;
    CItem* raw = item.get();
    project.AddItem(std::move(item));
    project.SetDefaultBrowserSession(raw);
    return path;
  }
};

// Each %s marks the spot after a type line where refresh lines appear; Expected fills every one of
// them.
constexpr const char* kTracks =
    "[track1]\ntitle=peaks_W\ntype=signal\n%s"
    "src_filename=C:\\Data\\run 1\\peaks.bar\n"
    "[track2]\ntitle=peaks_FW\ntype=signal\n%s"
    "src_filename=C:\\Data\\run 1\\peaks_F.bar\n"
    "[track3]\ntitle=peaks_RW\ntype=signal\n%s"
    "src_filename=C:\\Data\\run 1\\peaks_R.bar\n"
    "[track4]\ntitle=DNA\ntype=nucleotide\n%s"
    "file_path=C:\\Genomes\\hg18\\\n";

// For example, refresh "refresh=1\n" yields one refresh line after the session's type and one
// after each of the four track types.
std::string Expected(const std::string& region, const std::string& refresh) {
  std::string tracks(kTracks);
  // The loop searches from the start again after each replacement, and it ends because the refresh
  // text contains no "%s".
  for (auto at = tracks.find("%s"); at != std::string::npos; at = tracks.find("%s")) {
    tracks.replace(at, 2, refresh);
  }
  return "[session]\ntype=genome\n" + refresh + "[genome]\nnum_tracks=4\n" + region + "\n" + tracks;
}

TEST_F(BrowserRegion, UpdatesTheDefaultSessionAndAsksTheServerToReloadIt) {
  const std::string path = AddDefaultSession();

  ShowRegionInBrowser(&project, installation, "chr2", "900", "2100");
  EXPECT_EQ(ReadFile(path), Expected("region=chr2:900-2100", "refresh=1\n"))
      << "trimmed, LF ends, the shorter region leaves no remnant";
  EXPECT_EQ(platform.urls, std::vector<std::string>{kPeaksReload});

  // Each update adds one more refresh line after every "type" line.
  ShowRegionInBrowser(&project, installation, "chrX", "1", "5");
  EXPECT_EQ(ReadFile(path), Expected("region=chrX:1-5", "refresh=1\nrefresh=1\n"));
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(platform.shellOpened.empty());
}

TEST_F(BrowserRegion, GoesToUcscWhenChosenOrWithoutDefaultSession) {
  // With no default session and no UCSC genome set, the first address uses org=Human&db=hg18.
  ShowRegionInBrowser(&project, installation, "chr1", "900", "2100");

  const std::string path = AddDefaultSession();
  // Choosing UCSC takes precedence over the default session that now exists.
  project.BrowserChoice = 1;
  project.UcscGenome = "org=Mouse&db=mm9";
  ShowRegionInBrowser(&project, installation, "chr7", "10", "20");

  EXPECT_EQ(platform.urls,
            (std::vector<std::string>{
                "https://ucsc.example.org/cgi-bin/hgTracks?org=Human&db=hg18&position=chr1:900-2100",
                "https://ucsc.example.org/cgi-bin/hgTracks?org=Mouse&db=mm9&position=chr7:10-20"}));
  EXPECT_EQ(ReadFile(path), ReadFile(KORVAN_TEST_DATA "/browser/windows_peaks.ini"))
      << "the session is not touched when UCSC is chosen";
}

TEST_F(BrowserRegion, UnreadableOrUnwritableSessionIsReportedAndNothingOpens) {
  const std::string missing = AddDefaultSession();
  std::filesystem::remove(missing);
  // Readable but in a folder where no file can be made, even by root.
  const std::string readOnly = "/proc/version";

  // Both paths give the same message: the first cannot be read, and the second cannot be replaced
  // in its folder.
  for (const std::string& path : {missing, readOnly}) {
    platform.messages.clear();
    project.defaultBrowserSession()->filePath = path;
    ShowRegionInBrowser(&project, installation, "chr2", "1", "2");
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"Can't open the browser ini file " + path + "!"});
  }
  // The missing session is not created again.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(platform.urls.empty());
}

TEST_F(BrowserRegion, WithoutProjectNothingHappens) {
  // A null project returns before any platform call.
  ShowRegionInBrowser(nullptr, installation, "chr1", "1", "2");
  EXPECT_TRUE(platform.calls.empty());
}

}  // namespace
}  // namespace korvan
