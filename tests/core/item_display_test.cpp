/*
 * Checks where the item display routines send each kind of project item, using a recording
 * platform that logs every desktop call as a string. A typed item can go to a local session
 * address, a table window, the desktop shell, a text view, or a configured large-file viewer
 * program. The fixture points the installation's sessions folder into a scratch folder, so session
 * ini files written while displaying can be read back afterwards. Each test clears or inspects the
 * platform's recorded calls, messages and clipboard around one display call. Further tests cover
 * the viewer setting parser, detached launching, and which item types show their path as
 * properties.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "explorer/item_display.h"
#include "explorer/item_properties.h"
#include "runner/launch_hidden.h"
#include "fake_tool_records.h"
#include "install/installation.h"
#include "project/project.h"
#include "recording_platform.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::ReadFile;
using testing::RecordingPlatform;
using testing::ScratchFolder;

// Fixture shared by the display tests. The project is built over the same recording platform the
// display calls use, so project-bound tables and messages land in one place.
class ItemDisplay : public ::testing::Test {
 protected:
  RecordingPlatform platform;
  CKorvanProject project{platform};
  ScratchFolder scratch;
  Installation installation;

  // Session ini files that Display writes go into this scratch subfolder, where the routing test
  // reads one back.
  ItemDisplay() { installation.sessionsFolder = scratch.Folder("sessions"); }

  // Builds a typed item whose file sits in the given folder, "/data/" by default.
  static std::unique_ptr<CItem> Item(TypeCode type, const std::string& name,
                                     const std::string& folder = "/data/") {
    auto item = std::make_unique<CItem>(type, name);
    // An empty name leaves filePath unset. The last two route cases use this, and they expect no
    // recorded call from either display routine.
    if (!name.empty()) item->filePath = folder + name;
    return item;
  }
};

// What Display and "Display file" hand to the desktop, as the recorded calls.
struct RouteCase {
  TypeCode type;
  const char* name;
  std::vector<std::string> display;
  std::vector<std::string> displayFile;
};

TEST_F(ItemDisplay, RoutesEachTypeToItsViewer) {
  const std::string sessions = installation.sessionsFolder;
  installation.serverPort = 32200;  // the installation's port, in every address
  // Every server address in the cases below starts with this prefix, so a changed port or host
  // shows up in every case.
  const std::string server = "openUrl: http://127.0.0.1:32200/session?name=";
  // Only the MAT and MATL cases add this suffix, and only for Display, not for "Display file".
  const std::string reload = "&reload_session_ini_file=Reload";
  // For each case, display is what DisplayItem records and displayFile is what DisplayItemFile
  // records; an empty list means nothing is called. For example, MAT opens its "m.mat_browser"
  // session with the reload suffix under Display, but opens the file as text under "Display file".
  // Only BROWSERINI, CEL and MAT have a "Display file" action here.
  const RouteCase cases[] = {
      {types::BROWSERINI, "peaks.ini", {server + "peaks"}, {server + "peaks"}},
      {types::CEL, "x.cel", {server + "x.cel_browser"}, {server + "x.cel_browser"}},
      {types::MAT, "m.mat", {server + "m.mat_browser" + reload}, {"openText: /data/m.mat"}},
      {types::MATL, "l.matl", {server + "l.matl_browser" + reload}, {}},
      {types::COD, "r.cod", {"openTable: /data/r.cod"}, {}},
      {types::BED, "r.bed", {"openTable: /data/r.bed"}, {}},
      {types::TXT, "t.txt", {"shellOpen: /data/t.txt"}, {}},
      {types::CONS, "c.cons", {"shellOpen: /data/c.cons"}, {}},
      {types::FASTA, "s.fa", {"shellOpen: /data/s.fa"}, {}},
      {types::GENOMEDATABASE, "hg18.txt", {"shellOpen: /data/hg18.txt"}, {}},
      {types::NA, "notes.doc", {"shellOpen: /data/notes.doc"}, {}},
      {types::GENOMEDATABASE, "", {}, {}},
      {types::REGIONVEC, "", {}, {}},
  };
  for (const RouteCase& c : cases) {
    const auto item = Item(c.type, c.name);
    // Clearing before each call means each expectation sees only that call's recordings.
    platform.calls.clear();
    DisplayItem(project, installation, platform, *item);
    EXPECT_EQ(platform.calls, c.display) << "Display of " << TypeNameOf(c.type) << " " << c.name;
    platform.calls.clear();
    DisplayItemFile(installation, platform, *item);
    EXPECT_EQ(platform.calls, c.displayFile) << "Display file of " << TypeNameOf(c.type);
  }
  // The COD and BED cases are the only ones that open tables, so the tables come in case order.
  // The BED table is tied to this project.
  EXPECT_EQ(platform.tables.size(), 2u);
  EXPECT_EQ(platform.tables[0].kind, TableKind::COD);
  EXPECT_EQ(platform.tables[1].kind, TableKind::BED);
  EXPECT_EQ(platform.tables[1].project, &project);
  // Displaying the CEL item wrote an ini named after its session, "x.cel_browser", that points
  // back at the CEL file.
  EXPECT_EQ(ReadFile(sessions + "x.cel_browser.ini"),
            "[session]\ntype=cel\n[cel]\nsrc_filename=/data/x.cel\n");
}

// The sessions folder points at a subfolder that was never made, so the session ini cannot be
// written. The expected port is 32123 because this test leaves serverPort unset, and the session
// name in the address is empty.
TEST_F(ItemDisplay, UnwritableItemSessionStillOpensTheServerAfterItsMessage) {
  installation.sessionsFolder = scratch.path() + "missing/";
  DisplayItem(project, installation, platform, *Item(types::MAT, "m.mat"));
  EXPECT_EQ(platform.calls,
            (std::vector<std::string>{
                "message: Cannot open destination ini file!\n",
                "openUrl: http://127.0.0.1:32123/session?name=&reload_session_ini_file=Reload"}));
}

TEST_F(ItemDisplay, WithoutADesktopProgramTheFileOrAddressIsShownAndCopied) {
  // With this off, the recording platform reports that the desktop could not open the file or
  // address, so the fallback message path runs.
  platform.desktopOpens = false;
  struct Case {
    TypeCode type;
    const char* name;
    std::string message;
    std::string clipboard;
  };
  // One case falls back from opening a file and one from opening an address. In each, the message
  // names what could not be opened, and the clipboard holds exactly that text.
  const Case cases[] = {
      {types::CONS, "c.cons",
       "No program is set up to open /data/c.cons. It has been copied to the clipboard, so you "
       "can open it by hand.",
       "/data/c.cons"},
      {types::BROWSERINI, "peaks.ini",
       "No web browser could be started for http://127.0.0.1:32123/session?name=peaks. It has "
       "been copied to the clipboard, so you can open it by hand.",
       "http://127.0.0.1:32123/session?name=peaks"},
  };
  for (const Case& c : cases) {
    platform.messages.clear();
    DisplayItem(project, installation, platform, *Item(c.type, c.name));
    // Messages are cleared for each case, but the clipboard is not; each case overwrites it.
    EXPECT_EQ(platform.messages, std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(platform.clipboard, c.clipboard);
  }

  // Without a clipboard the message does not promise one.
  platform.hasClipboardOwner = false;
  platform.messages.clear();
  DisplayItem(project, installation, platform, *Item(types::FASTA, "s.fa"));
  // The message stops after the path. There is no clipboard sentence when the platform has no
  // clipboard owner.
  EXPECT_EQ(platform.messages, std::vector<std::string>{"No program is set up to open /data/s.fa."});
}

// The detached viewer reports nothing back; its call counter, the last file
// it writes, is awaited before the folder is removed.
std::vector<testing::FakeToolCall> WaitForCalls(const std::string& folder) {
  // Polls up to 200 times, 25 ms apart, so about 5 seconds. If the counter never appears, the log
  // is still read, and the caller's size assertion then fails.
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (std::filesystem::exists(folder + "fake_tool.count")) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
  return testing::ReadFakeToolCalls(folder + "fake_tool.log");
}

TEST_F(ItemDisplay, TextGoesToTheLargeFileViewerWithThePathAsOneArgument) {
  const std::string viewer = scratch.Folder("viewer");
  // Installs a fake program named "bigview" in the viewer folder. Its runs are logged to
  // fake_tool.log, which WaitForCalls reads.
  ASSERT_TRUE(testing::InstallFakeTool(viewer, "bigview"));
  // The setting's own arguments come first, the file last and whole.
  installation.largeFileViewer = "\"" + viewer + "bigview\" --lines \"a b\"";
  // The folder and file name hold blanks, a semicolon and "rm -rf". The expectation below shows
  // that the whole path arrives as one argument with none of it split or run.
  const auto item = Item(types::TXT, "big result; rm -rf x.txt", "/data/my run/");

  DisplayItem(project, installation, platform, *item);

  // The viewer is started directly rather than through the platform, so no desktop call is
  // recorded.
  EXPECT_TRUE(platform.calls.empty());
  const auto calls = WaitForCalls(viewer);
  ASSERT_EQ(calls.size(), 1u);
  // The quoted "a b" from the setting arrives as one argument without its quotes.
  EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{
                                    "--lines", "a b", "/data/my run/big result; rm -rf x.txt"}));
}

TEST_F(ItemDisplay, LargeFileViewerSettingSplitsAsToolLines) {
  // A program path with blanks, written before the setting took arguments.
  scratch.Folder("Large File Viewer");
  // A real file whose path contains blanks. The unquoted setting equal to this path is expected to
  // stay whole, while "/usr/bin/less -S" splits at the blank.
  const std::string spaced = scratch.Write("Large File Viewer/view er", "");
  // An empty setting gives an empty command. A backslash-escaped quote inside quotes becomes a
  // literal quote, as in x\"y giving x"y.
  const struct {
    std::string setting;
    std::vector<std::string> command;
  } cases[] = {
      {"", {}},
      {"/usr/bin/less -S", {"/usr/bin/less", "-S"}},
      {"\"/opt/Big View/view\" -n \"x\\\"y\"", {"/opt/Big View/view", "-n", "x\"y"}},
      {spaced, {spaced}},
      {"\"" + spaced + "\" -S", {spaced, "-S"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LargeFileViewerCommand(c.setting), c.command) << c.setting;
  }
}

TEST_F(ItemDisplay, TextFallsBackToTheDesktopWithoutAWorkingViewer) {
  const auto item = Item(types::TXT, "t.txt");
  // Both an empty setting and a viewer path that does not exist are expected to fall back to the
  // desktop shell.
  for (const std::string& viewer : {std::string(), scratch.path() + "no such viewer"}) {
    platform.calls.clear();
    installation.largeFileViewer = viewer;
    DisplayItem(project, installation, platform, *item);
    EXPECT_EQ(platform.calls, std::vector<std::string>{"shellOpen: /data/t.txt"}) << viewer;
  }
}

TEST(ItemDisplayLaunch, FindsProgramsInPathAndRefusesAnEmptyName) {
  // "true" is found by searching PATH. An empty argument is accepted and still counts as an
  // argument.
  EXPECT_TRUE(LaunchDetached("true", {"a b", ""}));
  EXPECT_FALSE(LaunchDetached("korvan-no-such-program", {}));
  // An empty program name is refused even when arguments are given.
  EXPECT_FALSE(LaunchDetached("", {"x"}));
}

// ShowItemProperties sends the file path as a message for some types only. BED, TXT, CEL and
// GENOMEDATABASE show nothing even though every case sets a path.
TEST(ItemDisplayProperties, ShowsThePathOfFileItemsOnly) {
  RecordingPlatform platform;
  const struct {
    TypeCode type;
    bool shown;
  } cases[] = {{types::BROWSERINI, true}, {types::COD, true}, {types::FASTA, true},
               {types::MAT, true},        {types::MATL, true}, {types::BED, false},
               {types::TXT, false},       {types::CEL, false}, {types::GENOMEDATABASE, false}};
  for (const auto& c : cases) {
    CItem item(c.type, "x");
    // The path is built from the type name so that each case's expected message is distinct.
    item.filePath = "/data/" + TypeNameOf(c.type);
    platform.messages.clear();
    ShowItemProperties(platform, item);
    EXPECT_EQ(platform.messages,
              c.shown ? std::vector<std::string>{item.filePath} : std::vector<std::string>{})
        << TypeNameOf(c.type);
  }
}

}  // namespace
}  // namespace korvan
