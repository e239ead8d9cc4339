// Property sheets: page-leave steps in the window and in korvan-cli, and
// pages that keep their own settings sections.

#include <gtest/gtest.h>

#include "commands/command_flow.h"
#include "install/installation.h"
#include "project/dialog_support.h"
#include "project/project.h"
#include "recording_platform.h"
#include "scratch_folder.h"
#include "two_page_command.h"

namespace korvan {
namespace {

// Each test gets a fresh scratch folder, a recording platform, and a project built on that
// platform; Context bundles the project, installation and platform that the form calls need.
class Sheet : public ::testing::Test {
 protected:
  testing::ScratchFolder scratch;
  testing::RecordingPlatform platform;
  CKorvanProject project{platform};
  Installation installation;
  testing::TwoPageCommand command;
  CommandContext Context() { return {project, installation, platform}; }
};

// A shownPage of nullopt is the korvan-cli path, which leaves every page in order; a number is the
// window's OK, which leaves only that page. A page that fails stops the steps after it, so
// validate does not run.
TEST_F(Sheet, LeavesTheShownPageOrEveryPageInOrderBeforeTheChecks) {
  struct Case {
    const char* name;
    std::string input;
    int k;
    std::optional<int> shownPage;
    std::vector<std::string> steps;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {"cli, all pass", "a.fa", 2, std::nullopt, {"leave 0", "leave 1", "validate"}, std::nullopt},
      {"cli, first page fails", "", 2, std::nullopt, {"leave 0"}, "Please specify an input!"},
      {"cli, second page fails", "a.fa", 0, std::nullopt, {"leave 0", "leave 1"}, "K must be positive!"},
      // OK on the Advanced page leaves only that page.
      {"ok on page 1", "", 2, 1, {"leave 1", "validate"}, std::nullopt},
      {"ok on page 0", "", 2, 0, {"leave 0"}, "Please specify an input!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The command records its steps across calls, so they are cleared for each case to see only
    // its own.
    command.steps.clear();
    Form form = PrepareForm(command, Context());
    form["Input"].text = c.input;
    form["K"].number = c.k;
    // Returns the first failure message or nullopt, and the recorded steps show how far
    // confirmation got.
    EXPECT_EQ(ConfirmForm(command, form, Context(), c.shownPage), c.message);
    EXPECT_EQ(command.steps, c.steps);
  }
}

TEST_F(Sheet, EachPageKeepsItsSettingsInItsOwnSectionWrittenInOneSave) {
  // Binding settings to a file lets the test count saves and read the sections back.
  project.settings().Bind(scratch.path() + "sheet.kvs.dd");
  Form form = PrepareForm(command, Context());
  form["Input"].text = "reads.fa";
  form["K"].number = 7;
  const int saves = project.settings().saves();
  ASSERT_EQ(ConfirmForm(command, form, Context()), std::nullopt);
  // Both pages write their sections, yet a single OK costs only one save.
  EXPECT_EQ(project.settings().saves(), saves + 1) << "one write for all sections of the OK";

  EXPECT_EQ(CDialogSupport("BasicPage", &project).ReadString("Input0", ""), "reads.fa");
  EXPECT_EQ(CDialogSupport("AdvPage", &project).ReadInt("K", 0), 7);
  // No page writes a section named Unused, so the read falls back to its default of -1.
  EXPECT_EQ(CDialogSupport("Unused", &project).ReadInt("K", -1), -1);

  // A new form is filled from the saved sections, so the values entered on the first form come
  // back.
  const Form reloaded = PrepareForm(command, Context());
  EXPECT_EQ(reloaded["Input"].text, "reads.fa");
  EXPECT_EQ(reloaded["K"].number, 7);
}

}  // namespace
}  // namespace korvan
