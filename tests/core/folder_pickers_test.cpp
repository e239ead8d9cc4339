/*
 * Checks BrowseForFolder and CFolderDialog against a RecordingPlatform. They cover where the
 * folder chooser starts, what comes back on cancel or on a choice, and how the process's current
 * folder changes. CurrentFolderGuard puts the current folder back when the test ends.
 */
#include "commands/folder_pickers.h"

#include <gtest/gtest.h>

#include "recording_platform.h"
#include "runner/current_folder.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using testing::CurrentFolderGuard;
using testing::RecordingPlatform;
using testing::ScratchFolder;

// Only scratch/a/ exists, so a request for a/b/c/ starts the chooser in a/ and leaves a/ current.
// A cancel returns the text unchanged, and a chosen folder comes back without its trailing slash.
TEST(BrowseForFolder, StartsInTheNearestExistingFolderAndLeavesItCurrent) {
  CurrentFolderGuard guard;
  ScratchFolder scratch;
  const std::string existing = scratch.Folder("a");
  RecordingPlatform platform;
  platform.chooseFolderAnswers.push_back(std::nullopt);
  EXPECT_EQ(BrowseForFolder(platform, existing + "b/c/"), existing + "b/c/")
      << "cancel gives the initial text";
  EXPECT_EQ(CurrentFolder() + "/", existing);
  EXPECT_EQ(platform.calls.back(), "chooseFolder: * @ " + CurrentFolder());

  platform.chooseFolderAnswers.push_back(scratch.path() + "picked/");
  EXPECT_EQ(BrowseForFolder(platform, existing, "Output"), scratch.path() + "picked");

  // From the scratch folder, a relative name with no existing part leaves the current folder where
  // it was.
  ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
  platform.chooseFolderAnswers.push_back(std::nullopt);
  BrowseForFolder(platform, "no-such-name");
  EXPECT_EQ(CurrentFolder() + "/", scratch.path()) << "a relative name that does not exist";
}

// DoModal returns 1 when a folder is chosen and records it in folderPath; with no reply queued it
// returns 2.
TEST(CFolderDialogTest, ReportsTheChoice) {
  RecordingPlatform platform;
  platform.chooseFolderAnswers.push_back("/data/out");
  CFolderDialog dialog("Choose", "/data");
  EXPECT_EQ(dialog.DoModal(platform), 1);
  EXPECT_EQ(dialog.folderPath(), "/data/out");
  EXPECT_EQ(dialog.DoModal(platform), 2);
}

}  // namespace
}  // namespace korvan
