/*
 * Tests the one-sample and two-sample exploration commands. They run reads_window_stats and
 * reads_window_stats_2s on BAR items, using the genome's chrlist.txt and chrlen.txt. Results join
 * the project as text tables and are opened through the platform shell, not as tables. OnlyCall
 * checks that the single run happened in the current folder and was logged there. The check test
 * lists each command's messages in the order they win, and the last test shows that without
 * genomes the dialog still opens with an empty genome list.
 */
#include "command_fixture.h"
#include "commands/command_ids.h"

namespace korvan {
namespace {

using testing::CommandTest;
using testing::ReadFile;
using Args = std::vector<std::string>;

// Sets up a default genome and two BAR items, chip and control.
class Exploration : public CommandTest {
 protected:
  CGenomeDatabaseItem* genome = nullptr;
  CItem* chip = nullptr;
  CItem* control = nullptr;
  // Both paths come from the genome's database folder and are expected as -g and -l.
  std::string chromosomes, lengths;

  void SetUp() override {
    CommandTest::SetUp();
    InstallTool("reads_window_stats");
    // The two-sample tool writes its table's false discovery rates beside it.
    InstallTool("reads_window_stats_2s",
                "outputs=-o\nreads_window_stats_2s.companions=.fdr\n");
    genome = AddGenome("hg18", "human");
    project.SetDefaultGenome(genome);
    chromosomes = genome->databaseFolder + "chrlist.txt";
    lengths = genome->databaseFolder + "chrlen.txt";
    chip = AddBar("chip reads.bar");
    control = AddBar("input.bar");
  }

  // Writes a small BAR file into the work folder, adds it as an item, and returns the last BAR
  // item, which is the one just added.
  CItem* AddBar(const std::string& name) {
    project.AddOutputItem(types::BAR, 1, name, scratch.Write("work dir/" + name, "bar\n"));
    return project.AllBarSignals().back();
  }

  // Returns every recorded call so the caller can assert the count itself. The EXPECTs here only
  // mark a failure.
  std::vector<testing::FakeToolCall> OnlyCall() {
    auto calls = ToolCalls();
    EXPECT_EQ(calls.size(), 1u);
    if (!calls.empty()) {
      // The recorded folder has no trailing separator, so one is appended before comparing with
      // work.
      EXPECT_EQ(calls[0].folder + "/", work) << "runs in the current folder";
    }
    EXPECT_NE(ReadFile(work + "commands.log").find("reads_window_stats"), std::string::npos)
        << "no working folder: the log lands in the current one";
    return calls;
  }
};

// The current item is preselected as RegionFile; nW 250 becomes -w 250 and UseShift 1 becomes -z
// 1.
TEST_F(Exploration, OneSampleRunsAndOpensItsTable) {
  project.SetCurrentItem(chip);
  const std::string output = scratch.Folder("out dir") + "x.txt";
  EXPECT_EQ(Run(cmd::OneSampleExploration,
                [&](Form& form) {
                  EXPECT_EQ(form["Genome"].item, genome);
                  EXPECT_EQ(form["RegionFile"].item, chip);
                  form["OutputFile"].text = output;
                  form["nW"].number = 250;
                  form["UseShift"].number = 1;
                }),
            std::nullopt);
  const auto calls = OnlyCall();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "reads_window_stats");
  EXPECT_EQ(calls[0].arguments, (Args{"-i", chip->filePath, "-g", chromosomes, "-l", lengths, "-w",
                                      "250", "-o", output, "-z", "1"}));
  ASSERT_EQ(project.TextTables().size(), 1u);
  EXPECT_EQ(project.TextTables()[0]->name, "x.txt");
  EXPECT_EQ(project.TextTables()[0]->filePath, output);
  // The table is opened through the shell, not as a platform table, and the project is refreshed
  // once.
  EXPECT_EQ(platform.shellOpened, Args{output});
  EXPECT_TRUE(platform.tables.empty());
  EXPECT_EQ(platform.refreshes, 1);
}

// The negative sample is given as a typed path; the defaults give -w 100 and -z 0.
TEST_F(Exploration, TwoSampleAddsTheTableAndItsFdrButOpensOnlyTheTable) {
  const std::string output = work + "x.txt";
  EXPECT_EQ(Run(cmd::TwoSampleExploration,
                [&](Form& form) {
                  form["PosRegionFile"].item = chip;
                  form["NegRegionFile"].number = 1;
                  form["NegRegionFile"].text = control->filePath;
                  form["OutputFile"].text = output;
                }),
            std::nullopt);
  const auto calls = OnlyCall();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "reads_window_stats_2s");
  EXPECT_EQ(calls[0].arguments,
            (Args{"-i", chip->filePath, "-n", control->filePath, "-g", chromosomes, "-l", lengths, "-w",
                  "100", "-o", output, "-z", "0"}));
  Args names;
  for (const CItem* item : project.TextTables()) names.push_back(item->name);
  // The .fdr companion joins as a second text table right after the main one. The shell still
  // opens only the main table.
  EXPECT_EQ(names, (Args{"x.txt", "x.txt.fdr"}));
  EXPECT_EQ(project.TextTables()[1]->filePath, output + ".fdr");
  EXPECT_EQ(platform.shellOpened, Args{output});
}

TEST_F(Exploration, ChecksInOrder) {
  const char* regions = "Please specify a collection of genomic regions!";
  // Switches a region field to typed-path mode with the given text.
  auto external = [](Field& f, const std::string& path) {
    f.number = 1;
    f.text = path;
  };
  struct Case {
    int id;
    std::function<void(Form&)> fill;
    std::string message;
  };
  // For the two-sample command, both selections are checked before either typed path. So an empty
  // positive path with no negative item still gives the regions message.
  const std::vector<Case> cases = {
      {cmd::OneSampleExploration, [](Form& f) { f["Genome"].item = nullptr; }, "Please specify a genome!"},
      {cmd::OneSampleExploration, [](Form&) {}, regions},
      {cmd::OneSampleExploration, [&](Form& f) { external(f["RegionFile"], ""); },
       "Please specify a BAR file!"},
      {cmd::OneSampleExploration, [&](Form& f) { f["RegionFile"].item = chip; },
       "Please specify an output file!"},
      {cmd::TwoSampleExploration, [](Form& f) { f["Genome"].item = nullptr; }, "Please specify a genome!"},
      {cmd::TwoSampleExploration, [&](Form& f) { f["PosRegionFile"].item = chip; }, regions},
      // Both selections come before either path.
      {cmd::TwoSampleExploration, [&](Form& f) { external(f["PosRegionFile"], ""); }, regions},
      {cmd::TwoSampleExploration, [&](Form& f) {
         external(f["PosRegionFile"], "");
         f["NegRegionFile"].item = control;
       },
       "Please specify a positive BAR file!"},
      {cmd::TwoSampleExploration, [&](Form& f) {
         f["PosRegionFile"].item = chip;
         external(f["NegRegionFile"], "");
       },
       "Please specify a negative BAR file!"},
      {cmd::TwoSampleExploration, [&](Form& f) {
         f["PosRegionFile"].item = chip;
         f["NegRegionFile"].item = control;
       },
       "Please specify an output file!"},
  };
  // Each case opens a new dialog, so no fill carries into the next case.
  for (const auto& c : cases) EXPECT_EQ(Run(c.id, c.fill), c.message);
  EXPECT_TRUE(ToolCalls().empty());
}

TEST_F(Exploration, WithoutGenomesTheDialogOpensAndAsksForOne) {
  // A project with no genome databases, used with the fixture's installation and platform.
  CKorvanProject bare(platform);
  for (int id : {cmd::OneSampleExploration, cmd::TwoSampleExploration}) {
    platform.messages.clear();
    auto command = CreateCommand(id);
    std::optional<std::string> failure;
    RunCommandFlow(*command, CommandContext{bare, installation, platform},
                   [&](Command& running, Form& form) {
                     // The genome list is empty, yet the form is shown.
                     EXPECT_TRUE(form["Genome"].candidates.empty());
                     // ConfirmForm applies OK's checks; returning false then closes the dialog as
                     // if cancelled.
                     failure = ConfirmForm(running, form, CommandContext{bare, installation, platform});
                     return false;
                   });
    // The no-genomes message is shown before the form, but it does not stop the dialog.
    EXPECT_EQ(platform.messages,
              Args{"Invalid operation: there are no available genome databases!"});
    EXPECT_EQ(failure, "Please specify a genome!");
  }
}

}  // namespace
}  // namespace korvan
