// Finding the installation from "Korvan.ini" and starting the display server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "install/installation_discovery.h"
#include "install/program_folder.h"
#include "install/restart_server.h"
#include "paths/paths.h"
#include "recording_platform.h"
#include "runner/current_folder.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using ::testing::ElementsAre;
using testing::CurrentFolderGuard;
using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

using Environment = std::map<std::string, std::string>;

// Looks names up in a copy of the map captured by value. A missing name gives nullopt, so a
// variable set to "" is distinct from an unset one, as the fallback cases need.
EnvironmentGetter FakeEnvironment(Environment values) {
  return [values](const std::string& name) -> std::optional<std::string> {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  };
}

// Each test gets scratch/cwd/ as the current folder and "opt/korvan app/" as the program folder,
// which has a blank in its name. Folder returns paths ending in '/', so file names are appended
// directly.
class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    current = scratch.Folder("cwd");
    program = scratch.Folder("opt/korvan app");
  }

  // Discovery gets the fixed current folder and the fake environment, so the real process
  // environment plays no part.
  InstallDiscovery Discover(const std::string& programFolder,
                            const Environment& environment = {}) {
    return DiscoverInstallation(platform, current, programFolder, FakeEnvironment(environment));
  }

  ScratchFolder scratch;
  std::string current;
  std::string program;
  RecordingPlatform platform;
};

struct SettingsCase {
  const char* name;
  std::string content;
  std::string installFolder;
};

class InstallSettingsTest : public InstallTest,
                            public ::testing::WithParamInterface<SettingsCase> {};

// When the current folder holds Korvan.ini, every derived folder hangs off installFolder. The
// platform is never called, and no file is created beside the program.
TEST_P(InstallSettingsTest, FileInCurrentFolderNamesTheInstallation) {
  const SettingsCase& c = GetParam();
  scratch.Write("cwd/Korvan.ini", c.content);

  const InstallDiscovery found = Discover(program);

  EXPECT_EQ(found.outcome, InstallOutcome::FoundInCurrentFolder);
  const Installation& in = found.installation;
  EXPECT_EQ(in.installFolder, c.installFolder);
  EXPECT_EQ(in.toolFolder, c.installFolder + "bin/");
  EXPECT_EQ(in.browserFolder, c.installFolder + "browser");
  EXPECT_EQ(in.serverPath, c.installFolder + "browser/track_server");
  EXPECT_EQ(in.sessionsFolder, c.installFolder + "browser/wwwroot/sessions/");
  EXPECT_EQ(in.netAffxDownloadFolder, c.installFolder + "affymetrix");
  EXPECT_TRUE(platform.calls.empty());
  EXPECT_FALSE(std::filesystem::exists(program + "Korvan.ini"));
}

// Only the exact key "Korvan" counts, and the first such line wins. Blanks, tabs and a CR are
// trimmed and a trailing '/' is added. An empty value gives "./", and a file without the key
// leaves installFolder "", so every derived path is relative.
INSTANTIATE_TEST_SUITE_P(
    Install, InstallSettingsTest,
    ::testing::Values(
        SettingsCase{"Plain", "Korvan=/opt/k\n", "/opt/k/"},
        SettingsCase{"BlanksTabsAndCr", "  \tKorvan=/opt/k/ \t\r\n", "/opt/k/"},
        SettingsCase{"LaterLineAndOtherCaseSkipped",
                     "[x]\r\nkorvan=/wrong\r\n Korvan=/opt/k\r\nKorvan=/later\r\n", "/opt/k/"},
        SettingsCase{"LastLineWithoutLineEnd", "x=1\nKorvan=/opt/k", "/opt/k/"},
        SettingsCase{"EmptyValueIsCurrentFolder", "Korvan=\n", "./"},
        SettingsCase{"NoKeyLeavesEverythingRelative", "Korvan /opt/k\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallTest, OptionalSettingsAndTheirDefaults) {
  scratch.Write("cwd/Korvan.ini", "Korvan=/opt/k\n");
  const Installation defaults = Discover(program).installation;
  EXPECT_EQ(defaults.ucscBase, "http://genome.ucsc.edu");
  EXPECT_EQ(defaults.largeFileViewer, "");
  EXPECT_EQ(defaults.netAffxId, "");
  EXPECT_EQ(defaults.netAffxUserName, "");
  EXPECT_EQ(defaults.netAffxSource, "");

  scratch.Write("cwd/Korvan.ini",
                "ucscbase=http://wrong\nUcscBase=https://genome-euro.ucsc.edu/\r\n"
                "LargeFileViewer=/usr/bin/less -S\nNetAffxId=ABCDEFGH1234\nKorvan=/opt/k\n"
                "NetAffxSource=https://mirror.example/netaffx/\n");
  const Installation set = Discover(program).installation;
  EXPECT_EQ(set.ucscBase, "https://genome-euro.ucsc.edu");
  EXPECT_EQ(set.largeFileViewer, "/usr/bin/less -S");
  EXPECT_EQ(set.netAffxId, "ABCDEFGH1234");
  EXPECT_EQ(set.netAffxSource, "https://mirror.example/netaffx/");
  EXPECT_EQ(set.installFolder, "/opt/k/");
}

// The default is 32123. Blanks are trimmed, and 0, 65536 or text after the digits fall back to the
// default. The lowercase "serverport" line is ignored, so 65535 is taken.
TEST_F(InstallTest, ServerPortIsASettingWithItsDefault) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 32123},           {"ServerPort=32200\n", 32200}, {"ServerPort= 32201\t\n", 32201},
      {"ServerPort=0\n", 32123}, {"ServerPort=65536\n", 32123}, {"ServerPort=80x\n", 32123},
      {"serverport=9\nServerPort=65535\n", 65535}};
  for (const auto& [line, port] : cases) {
    scratch.Write("cwd/Korvan.ini", line + "Korvan=/opt/k\n");
    EXPECT_EQ(Discover(program).installation.serverPort, port) << line;
  }
}

// Korvan.ini may be edited while the workbench runs; the download command
// reads its source again from the file that was found.
TEST_F(InstallTest, NetAffxSourceIsReadAgainFromTheFileFound) {
  // The file in the current folder is removed each time, so the second round finds only the file
  // beside the program.
  for (const std::string file : {"cwd/Korvan.ini", "opt/korvan app/Korvan.ini"}) {
    SCOPED_TRACE(file);
    std::filesystem::remove(current + "Korvan.ini");
    scratch.Write(file, "Korvan=/opt/k\n");
    Installation in = Discover(program).installation;
    EXPECT_EQ(in.netAffxSource, "");

    scratch.Write(file, "Korvan=/opt/k\nNetAffxSource=/srv/netaffx\n");
    // Reads the source again from the file discovery used. A key taken out clears the value; a
    // file that is gone leaves the last value.
    RereadNetAffxSource(in);
    EXPECT_EQ(in.netAffxSource, "/srv/netaffx");
    scratch.Write(file, "Korvan=/opt/k\n");
    RereadNetAffxSource(in);
    EXPECT_EQ(in.netAffxSource, "") << "a setting taken out counts";
    scratch.Write(file, "NetAffxSource=/srv/netaffx\n");
    RereadNetAffxSource(in);
    std::filesystem::remove(scratch.path() + file);
    RereadNetAffxSource(in);
    EXPECT_EQ(in.netAffxSource, "/srv/netaffx") << "a file gone changes nothing";
  }
}

// With no Korvan.ini anywhere and a writable program folder, one is written beside the program
// naming that folder without its trailing '/'. The installation then uses the program folder.
TEST_F(InstallTest, CreatedBesideWritableProgramThenReadAsItIs) {
  const InstallDiscovery created = Discover(program);
  EXPECT_EQ(created.outcome, InstallOutcome::CreatedBesideProgram);
  EXPECT_EQ(ReadFile(program + "Korvan.ini"),
            "Korvan=" + program.substr(0, program.size() - 1) + "\n");
  EXPECT_EQ(created.installation.installFolder, program);
  EXPECT_EQ(created.installation.toolFolder, program + "bin/");
  EXPECT_EQ(created.installation.sessionsFolder, program + "browser/wwwroot/sessions/");

  // A file already there, edited by hand, is read and never rewritten.
  const std::string edited = "UcscBase=http://mirror\nKorvan=/srv/korvan\n";
  scratch.Write("opt/korvan app/Korvan.ini", edited);
  const InstallDiscovery again = Discover(program);
  EXPECT_EQ(again.outcome, InstallOutcome::FoundBesideProgram);
  EXPECT_EQ(again.installation.installFolder, "/srv/korvan/");
  EXPECT_EQ(again.installation.ucscBase, "http://mirror");
  EXPECT_EQ(ReadFile(program + "Korvan.ini"), edited);
  EXPECT_TRUE(platform.calls.empty());
}

// A file beside the program that lacks the key keeps the program folder as the installation,
// unlike a keyless file in the current folder, which leaves everything relative.
TEST_F(InstallTest, FileBesideProgramWithoutKeyKeepsProgramFolder) {
  scratch.Write("opt/korvan app/Korvan.ini", "# moved\n");
  const Installation in = Discover(program).installation;
  EXPECT_EQ(in.installFolder, program);
  EXPECT_EQ(in.serverPath, program + "browser/track_server");
}

struct FallbackCase {
  const char* name;
  Environment environment;
  std::string dataFolder;
};

class InstallFallbackTest : public InstallTest,
                            public ::testing::WithParamInterface<FallbackCase> {};

// When the program folder can be neither read nor written, tools and the server are still taken
// from it. Browser data, sessions and downloads go under the user's data folder plus "/korvan",
// and installFolder stays empty.
TEST_P(InstallFallbackTest, ToolsBesideProgramBrowserDataInUserFolder) {
  // Tests run as root, where permissions do not stop a write: a program
  // folder below a regular file can be neither read nor created.
  scratch.Write("plain file", "");
  const std::string unusable = scratch.path() + "plain file/korvan/";
  const FallbackCase& c = GetParam();

  const InstallDiscovery found = Discover(unusable, c.environment);

  EXPECT_EQ(found.outcome, InstallOutcome::Fallback);
  const Installation& in = found.installation;
  EXPECT_EQ(in.installFolder, "");
  EXPECT_EQ(in.toolFolder, unusable + "bin/");
  EXPECT_EQ(in.serverPath, unusable + "browser/track_server");
  EXPECT_EQ(in.netAffxDownloadFolder, c.dataFolder + "/korvan/affymetrix");
  EXPECT_EQ(in.browserFolder, c.dataFolder + "/korvan");
  EXPECT_EQ(in.sessionsFolder, c.dataFolder + "/korvan/wwwroot/sessions/");
  EXPECT_EQ(in.ucscBase, "http://genome.ucsc.edu");
  EXPECT_TRUE(platform.calls.empty());
}

// XDG_DATA_HOME is used only when set, non-empty and absolute, with its trailing '/' dropped.
// Otherwise HOME plus "/.local/share" is used.
INSTANTIATE_TEST_SUITE_P(
    Install, InstallFallbackTest,
    ::testing::Values(
        FallbackCase{"DataHome", {{"XDG_DATA_HOME", "/xdg/"}, {"HOME", "/home/u"}}, "/xdg"},
        FallbackCase{"HomeWhenDataHomeUnset", {{"HOME", "/home/u"}}, "/home/u/.local/share"},
        FallbackCase{"HomeWhenDataHomeEmpty", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
                     "/home/u/.local/share"},
        FallbackCase{"HomeWhenDataHomeRelative",
                     {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}}, "/home/u/.local/share"}),
    [](const auto& info) { return std::string(info.param.name); });

// PrepareWrittenFolders creates the sessions folder for the fallback only; the own installation's
// sessions folder is still absent afterwards.
TEST_F(InstallTest, OnlyAFallbackCreatesItsSessionsFolder) {
  // A read-only installation writes sessions into the user's data folder,
  // which starts empty; an installation of its own keeps its folders as laid
  // out.
  scratch.Write("plain file", "");
  const std::string data = scratch.path() + "data";
  const InstallDiscovery fallback =
      Discover(scratch.path() + "plain file/korvan/", {{"XDG_DATA_HOME", data}});
  scratch.Write("cwd/Korvan.ini", "Korvan=" + scratch.path() + "own\n");
  const InstallDiscovery own = Discover(program);

  PrepareWrittenFolders(fallback);
  PrepareWrittenFolders(own);

  EXPECT_TRUE(std::filesystem::is_directory(data + "/korvan/wwwroot/sessions"));
  EXPECT_FALSE(std::filesystem::exists(own.installation.sessionsFolder));
}

// With an empty program folder, discovery writes Korvan.ini neither at the root nor in the current
// folder. Tool and server paths stay relative, and sessions go to the user's data folder.
TEST_F(InstallTest, UnreadableProgramPathCreatesNothingAndFallsBack) {
  // "/" in place of the missing folder would create Korvan.ini at the root.
  CurrentFolderGuard restore;
  ASSERT_EQ(chdir(current.c_str()), 0);
  // The root is checked before and after, so the test holds even where a /Korvan.ini already
  // exists.
  const bool rootHadOne = std::filesystem::exists("/Korvan.ini");

  const InstallDiscovery found = Discover("", {{"HOME", "/home/u"}});

  EXPECT_EQ(found.outcome, InstallOutcome::Fallback);
  EXPECT_EQ(std::filesystem::exists("/Korvan.ini"), rootHadOne);
  EXPECT_FALSE(std::filesystem::exists(current + "Korvan.ini"));
  const Installation& in = found.installation;
  EXPECT_EQ(in.installFolder, "");
  EXPECT_EQ(in.toolFolder, "bin/");
  EXPECT_EQ(in.serverPath, "browser/track_server");
  EXPECT_EQ(in.sessionsFolder, "/home/u/.local/share/korvan/wwwroot/sessions/");
  EXPECT_TRUE(platform.calls.empty());
}

// KORVAN_FAKE_TOOL is built into the same folder as this test program, so both folders must match.
TEST_F(InstallTest, ProgramFolderIsTheFolderOfThisProgram) {
  // The tests and the fake tool are built into the same folder.
  EXPECT_EQ(ProgramFolder(), FolderOf(KORVAN_FAKE_TOOL));
}

// Each call launches the server again, even with one already started. The launch uses the
// configured port and sessions folder, with browserFolder, the part after " @ ", as its working
// folder. Afterwards the current folder is back where it was.
TEST_F(InstallTest, RestartServerStartsInBrowserFolderOnItsPortEveryTime) {
  CurrentFolderGuard restore;
  ASSERT_EQ(chdir(current.c_str()), 0);
  scratch.Write("cwd/Korvan.ini", "Korvan=" + program + "\nServerPort=32200\n");
  const Installation in = Discover(program).installation;
  scratch.Folder("opt/korvan app/browser");

  RestartServer(platform, in);
  RestartServer(platform, in);

  const std::string launch =
      in.serverPath + " --port 32200 --sessions " + in.sessionsFolder + " @ " + in.browserFolder;
  EXPECT_THAT(platform.launched, ElementsAre(launch, launch));
  EXPECT_EQ(WithTrailingBackslash(CurrentFolder()), current)
      << "a project never saved keeps its log out of the installation";
  EXPECT_TRUE(platform.messages.empty());
}

// A default Installation uses port 32123. A relative sessions folder is made absolute against the
// current folder, and a failed launch with a missing browser folder still leaves no message.
TEST_F(InstallTest, RestartServerWithMissingBrowserFolderStillTries) {
  CurrentFolderGuard restore;
  ASSERT_EQ(chdir(current.c_str()), 0);
  platform.launchSucceeds = false;
  Installation in;
  in.browserFolder = scratch.path() + "missing/browser";
  in.serverPath = in.browserFolder + "/track_server";
  in.sessionsFolder = "wwwroot/sessions/";

  RestartServer(platform, in);

  EXPECT_THAT(platform.launched, ElementsAre(in.serverPath + " --port 32123 --sessions " + current +
                                             "wwwroot/sessions/ @ " + in.browserFolder));
  EXPECT_EQ(WithTrailingBackslash(CurrentFolder()), current);
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace korvan
