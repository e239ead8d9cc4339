// What every command's run is held to, whatever the command: its results
// join the project only when their files are there, and no output may
// write over the project's own workspace file.

#include <filesystem>
#include <functional>

#include "command_fixture.h"
#include "commands/form_blocks.h"
#include "commands/output_check.h"
#include "commands/workspace_guard.h"
#include "desktop_open.h"
#include "text/text.h"

namespace korvan {
namespace {

using testing::CommandTest;
using Paths = std::vector<std::string>;

// A command whose run is the test's: one output box naming BASE and
// BASE.kvs, and an Execute the test writes.
class ScriptedCommand : public Command {
 public:
  // Keeps the callable that Execute hands each run's context to, so every test writes what the run
  // does.
  explicit ScriptedCommand(std::function<void(const CommandContext&)> run) : run_(std::move(run)) {}
  int id() const override { return 1; }
  std::string menuText() const override { return "Scripted"; }
  std::string caption() const override { return "Scripted"; }
  // The single output box is "Out". alsoWrites {".kvs"} declares that the command also writes
  // BASE.kvs, which is why the base "@study" is refused in the WorkspaceGuard cases even though it
  // names no file itself.
  Form DeclareForm() const override {
    Form form;
    form.Add(OutputBox("Out", "Save To")).alsoWrites = {".kvs"};
    return form;
  }
  // Accepts every form, so the only refusals these tests can see come from the command flow's own
  // guards.
  std::optional<std::string> Validate(Form&, const CommandContext&) override { return std::nullopt; }
  void Execute(const CommandContext& context) override { run_(context); }

 private:
  std::function<void(const CommandContext&)> run_;
};

class RunGuards : public CommandTest {
 protected:
  // Runs the flow with a confirm step that accepts the form as prepared, so control goes straight
  // to Execute; returns the flow's outcome, such as Done or ToolFailed.
  CommandOutcome Run(const std::function<void(const CommandContext&)>& execute) {
    ScriptedCommand command(execute);
    return RunCommandFlow(command, Context(), [](Command&, Form&) { return true; });
  }

  // A result that names its session, a region list it opens as a table and
  // a workspace file of signals, and asks the desktop for a file and a page.
  void AddResults(const CommandContext& context) {
    // Every item added here is a request made during the run; the first test checks that none of
    // them has taken effect while Execute is still running.
    CKorvanProject& target = context.project;
    target.AddOutputItem(types::BROWSERINI, 1, 1, "run.ini", work + "run.ini");
    target.AddOutputItem(types::COD, 1, "run.cod", work + "run.cod");
    context.platform.openTable(work + "run.cod", TableKind::COD, target);
    OpenFileWithDesktop(context.platform, work + "run.cod");
    OpenUrlWithDesktop(context.platform, "http://localhost/run");
    // Reads the signal list that WriteSignalList writes, so its two BAR paths join the files that
    // must exist before the run's results join the project.
    target.MergeWorkspace(work + "signals.kvs");
  }
  // Two bar items, a.bar and b.bar in the work folder; a missing one fails the run just as a
  // missing session or region list does.
  void WriteSignalList() {
    scratch.Write("work dir/signals.kvs", "[item1]\ntype=bar\nfile_path=" + work + "a.bar\n"
                                          "[item2]\ntype=bar\nfile_path=" + work + "b.bar\n");
  }
};

TEST_F(RunGuards, ResultsWhoseFilesAreThereJoinAndOpenOnceTheRunHasEnded) {
  // Writes every file AddResults names or the signal list points to, so nothing is missing when
  // the run ends.
  for (const char* file : {"run.ini", "run.cod", "a.bar", "b.bar"}) {
    scratch.Write(std::string("work dir/") + file, "x\n");
  }
  WriteSignalList();
  // With no desktop program, both opens fail, and each failure is recorded as a message that the
  // test checks below.
  platform.desktopOpens = false;
  bool heldDuringRun = false;
  EXPECT_EQ(Run([&](const CommandContext& context) {
              AddResults(context);
              // Evaluated inside Execute: no region list, no table and no shell open may exist
              // yet, because results join and open only after the run has ended.
              heldDuringRun = project.RegionsCOD().empty() && platform.tables.empty() &&
                              platform.shellOpened.empty();
            }),
            CommandOutcome::Done);
  EXPECT_TRUE(heldDuringRun);
  ASSERT_NE(project.defaultBrowserSession(), nullptr);
  EXPECT_EQ(project.defaultBrowserSession()->name, "run.ini");
  ASSERT_EQ(project.RegionsCOD().size(), 1u);
  EXPECT_EQ(project.categoryAt(category::Signals).children.size(), 2u);
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.shellOpened, Paths{work + "run.cod"});
  EXPECT_EQ(platform.urls, Paths{"http://localhost/run"});
  // A desktop without a program is reported once, when the file opens.
  EXPECT_EQ(platform.messages,
            (Paths{Sprintf(kNoProgramForFileMessage, (work + "run.cod").c_str()) + kCopiedToClipboardNote,
                   Sprintf(kNoProgramForUrlMessage, "http://localhost/run") + kCopiedToClipboardNote}));
  // The results that joined mark the project as modified.
  EXPECT_TRUE(project.isModified());
}

// One run in which some results are missing; name becomes the test's suffix.
struct MissingCase {
  const char* name;
  Paths present;  // in the work folder
  bool signalList;
  // The order the expected error lists them in. For NothingWritten that is signals.kvs before
  // run.cod.
  Paths missing;  // in the work folder, in the order named
};

class RunGuardsMissing : public RunGuards, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(RunGuardsMissing, AMissingResultFailsTheRunNamingItAndNothingJoinsOrOpens) {
  const MissingCase& c = GetParam();
  for (const std::string& file : c.present) scratch.Write("work dir/" + file, "x\n");
  if (c.signalList) WriteSignalList();
  CItem* earlierSession = nullptr;
  // An earlier session whose file exists becomes the default before the run; a failed run must
  // leave it as the default and the only session.
  project.AddOutputItem(types::BROWSERINI, 1, 1, "old.ini", scratch.Write("old.ini", "x\n"));
  earlierSession = project.defaultBrowserSession();
  // Cleared here so that the check at the end shows the failed run marked nothing as modified.
  project.setModified(false);

  EXPECT_EQ(Run([&](const CommandContext& context) { AddResults(context); }),
            CommandOutcome::ToolFailed);

  Paths missing;
  for (const std::string& file : c.missing) missing.push_back(work + file);
  // A single error naming every missing path, and nothing more.
  EXPECT_EQ(platform.errors, Paths{OutputsMissingText(missing)});
  EXPECT_EQ(project.defaultBrowserSession(), earlierSession) << "the default stays";
  EXPECT_EQ(project.BrowserSessions().size(), 1u);
  EXPECT_TRUE(project.RegionsCOD().empty());
  EXPECT_TRUE(project.categoryAt(category::Signals).children.empty());
  EXPECT_TRUE(platform.tables.empty());
  EXPECT_TRUE(platform.shellOpened.empty());
  EXPECT_TRUE(platform.urls.empty());
  EXPECT_FALSE(project.isModified());
}

// With NothingWritten only run.ini exists and no signal list is written, so signals.kvs and
// run.cod are missing. TheSessionAndASignal lacks run.ini and b.bar.
INSTANTIATE_TEST_SUITE_P(
    Runs, RunGuardsMissing,
    ::testing::Values(
        MissingCase{"NothingWritten", {"run.ini"}, false, {"signals.kvs", "run.cod"}},
        MissingCase{"OneSignalOfTheList", {"run.ini", "run.cod", "b.bar"}, true, {"a.bar"}},
        MissingCase{"TheSessionAndASignal", {"run.cod", "a.bar"}, true, {"run.ini", "b.bar"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OutputCase {
  const char* name;
  std::string output;  // "@" stands for the work folder
  bool refused;
};

class WorkspaceGuard : public RunGuards, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(WorkspaceGuard, NoOutputMayWriteOverTheProjectsWorkspaceFile) {
  const OutputCase& c = GetParam();
  // Gives the project a workspace file, study.kvs in the work folder, for the guard to protect.
  project.filePath = scratch.Write("work dir/study.kvs", "[item1]\n");
  // A second path to the work folder, so "link/study.kvs" reaches the workspace file without
  // naming its folder.
  std::filesystem::create_directory_symlink(work, scratch.path() + "link");
  std::string output = c.output;
  // "@study" becomes the work folder plus "study"; "link/..." is made absolute under the scratch
  // folder; the Relative case stays as written.
  if (output.front() == '@') output = work + output.substr(1);
  if (output.starts_with("link/")) output = scratch.path() + output;

  ScriptedCommand command([](const CommandContext&) {});
  Form form = PrepareForm(command, Context());
  form["Out"].text = output;
  // Confirming is where the guard runs; it returns the refusal text, or nullopt when the output is
  // accepted.
  const auto refusal = ConfirmForm(command, form, Context());
  if (c.refused) {
    EXPECT_EQ(refusal, Sprintf(kWritesOverWorkspace, output.c_str(), project.filePath.c_str()));
  } else {
    EXPECT_EQ(refusal, std::nullopt);
  }
}

// "@stu" is a prefix of "study" and is still accepted: the guard compares whole names, not starts.
// "@sub/../study" resolves to the workspace base and is refused.
INSTANTIATE_TEST_SUITE_P(
    Outputs, WorkspaceGuard,
    ::testing::Values(OutputCase{"TheFileItself", "@study.kvs", true},
                      OutputCase{"TheBaseOfAFileItWrites", "@study", true},
                      OutputCase{"Relative", "study.kvs", true},  // from the work folder
                      OutputCase{"ThroughDotDot", "@sub/../study", true},
                      OutputCase{"ThroughALink", "link/study.kvs", true},
                      OutputCase{"AnotherName", "@study2", false},
                      OutputCase{"ANameThatStartsAlike", "@stu", false},
                      OutputCase{"AnotherFolder", "@sub/study", false}),
    [](const auto& info) { return std::string(info.param.name); });

// project.filePath is never set here, so even an output of work + "study.kvs" is accepted.
TEST_F(RunGuards, AProjectNeverSavedHasNoWorkspaceFileToGuard) {
  ScriptedCommand command([](const CommandContext&) {});
  Form form = PrepareForm(command, Context());
  form["Out"].text = work + "study.kvs";
  EXPECT_EQ(ConfirmForm(command, form, Context()), std::nullopt);
}

}  // namespace
}  // namespace korvan
