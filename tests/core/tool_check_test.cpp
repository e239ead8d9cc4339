// The tool-folder check: every tool the commands declare, its state in the
// folder and the commands that need it; and the note a dialog shows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <set>

#include "commands/command_ids.h"
#include "commands/command_registry.h"
#include "commands/tool_check.h"
#include "fake_tool_records.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using ::testing::ElementsAre;
using testing::ScratchFolder;

TEST(ToolCheck, EveryCommandNamesTheToolsItRuns) {
  // A command without its list would be left out of the check and its
  // dialog would never say that its tool is missing.
  for (const auto& factory : CommandFactories()) {
    const auto command = factory();
    const std::vector<std::string> tools = command->tools();
    EXPECT_FALSE(tools.empty()) << command->menuText();
    EXPECT_EQ(std::set<std::string>(tools.begin(), tools.end()).size(), tools.size())
        << command->menuText();
  }
}

class ToolFolderCheck : public ::testing::Test {
 protected:
  // Every tool installed but these: one missing, one a plain file without
  // the right to run it, one a folder.
  void SetUp() override {
    for (const ToolStatus& status : CheckToolFolder(tools)) {
      if (status.tool == "interval_overlap") continue;
      if (status.tool == "fa_hardmask") {
        scratch.Write("bin/fa_hardmask", "#!/bin/sh\n");
        ASSERT_EQ(chmod((tools + "fa_hardmask").c_str(), 0644), 0);
      } else if (status.tool == "Mistal") {
        scratch.Folder("bin/Mistal");
      } else {
        ASSERT_TRUE(testing::InstallFakeTool(tools, status.tool)) << status.tool;
      }
    }
  }

  std::optional<std::string> NoteOf(int id) { return MissingToolNote(*CreateCommand(id), tools); }

  ScratchFolder scratch;
  std::string tools = scratch.Folder("bin");
};

TEST_F(ToolFolderCheck, ListsEachToolOnceWithItsStateAndTheCommandsThatRunIt) {
  std::map<std::string, ToolStatus> byTool;
  for (ToolStatus& status : CheckToolFolder(tools)) {
    EXPECT_EQ(byTool.count(status.tool), 0u) << status.tool;
    byTool[status.tool] = status;
  }
  const auto& missing = byTool.at("interval_overlap");
  EXPECT_EQ(missing.state, ToolState::Missing);
  EXPECT_THAT(missing.commands, ElementsAre("get-region-overlap-summary"));
  const auto& plainFile = byTool.at("fa_hardmask");
  EXPECT_EQ(plainFile.state, ToolState::NotExecutable);
  EXPECT_THAT(plainFile.commands,
              ElementsAre("fasta-soft-mask-a-c-g-t-hard-mask-n", "mistal", "mistalscan"));
  EXPECT_EQ(byTool.at("Mistal").state, ToolState::NotExecutable);
  for (const auto& [tool, status] : byTool) {
    if (tool == "interval_overlap" || tool == "fa_hardmask" || tool == "Mistal") continue;
    EXPECT_EQ(status.state, ToolState::Found) << tool;
  }
  EXPECT_EQ(ToolStateText(ToolState::NotExecutable), "not executable");
}

TEST_F(ToolFolderCheck, ADialogNotesTheFirstToolThatCannotRun) {
  const std::string folder = tools.substr(0, tools.size() - 1);
  EXPECT_EQ(NoteOf(cmd::GetRegionOverlapSummary),
            "The analysis tool interval_overlap is not installed in the tool folder " + folder +
                ".");
  EXPECT_EQ(NoteOf(cmd::Mistal),
            "The analysis tool Mistal in the tool folder " + folder + " cannot be run.");
  EXPECT_EQ(NoteOf(cmd::MistalScan),
            "The analysis tool fa_hardmask in the tool folder " + folder + " cannot be run.");
  EXPECT_EQ(NoteOf(cmd::GetMatchedControlRegion), std::nullopt);
}

}  // namespace
}  // namespace korvan
