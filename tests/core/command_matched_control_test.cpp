/*
 * Tests the Get Matched Control Region command, which runs a fake annot_matched_control tool and
 * adds the tool's output as a region file opened in a table. The tests cover the preselected form,
 * the full argument list and its quoting, and a tool that deletes the working folder. They also
 * cover the order of the refusals, that settings are stored only after every check passes and come
 * back at the next opening, the guard for a project with no genomes, and a failing tool.
 */
#include "command_fixture.h"
#include "commands/command_ids.h"
#include "runner/run_command.h"

namespace korvan {
namespace {

using testing::CommandTest;

class MatchedControl : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallTool("annot_matched_control", "outputs=-o\n");
  }
};

TEST_F(MatchedControl, RunsTheToolAndAddsAndOpensItsRegions) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human");
  project.SetDefaultGenome(genome);
  CItem* peaks = AddCod("my peaks.cod");
  project.SetCurrentItem(peaks);
  const std::string output = work + "ctrl.cod";

  EXPECT_EQ(Run(cmd::GetMatchedControlRegion, [&](Form& form) {
              EXPECT_EQ(form["Genome"].item, genome) << "the default genome is preselected";
              EXPECT_EQ(form["RegionFile"].item, peaks) << "the current item is preselected";
              form["OutputFile"].text = output;
            }),
            std::nullopt);

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "annot_matched_control");
  EXPECT_EQ(calls[0].folder + "/", work) << "runs in the output's folder";
  // Besides the annotation path and type, the tool gets the genome's chrlen.txt and the form's
  // starting values for count, region length and overlap removal: -n 1, -l 1000, -nr 1.
  EXPECT_EQ(calls[0].arguments,
            (std::vector<std::string>{"-d", genome->databaseFolder + "annotation/refGene.txt", "-dt",
                                      "0", "-s", "human", "-c", genome->databaseFolder + "chrlen.txt",
                                      "-i", peaks->filePath, "-o", output, "-n", "1", "-l", "1000",
                                      "-nr", "1"}));
  const std::string log = korvan::testing::ReadFile(work + "commands.log");
  EXPECT_NE(log.find(" >> \"" + tools + "annot_matched_control\" -d "), std::string::npos) << log;
  EXPECT_NE(log.find("-i \"" + peaks->filePath + "\""), std::string::npos) << "a blank is quoted";

  // The new control file is added after the input peaks, and it is the only table opened; the run
  // refreshes the view once.
  ASSERT_EQ(project.RegionsCOD().size(), 2u);
  EXPECT_EQ(project.RegionsCOD()[1]->name, "ctrl.cod");
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.tables[0].path, output);
  EXPECT_EQ(platform.refreshes, 1);
}

// The tool removes the folder the project works in, outputs and log with it.
TEST_F(MatchedControl, AToolThatRemovesItsFolderAddsNothingAndTheProjectStillSaves) {
  project.SetDefaultGenome(AddGenome("hg18", "human"));
  project.SetCurrentItem(AddCod("my peaks.cod"));
  korvan::testing::WriteFakeToolConf(tools, "outputs=-o\nremove_folder=" + work + "\n");

  EXPECT_EQ(Run(cmd::GetMatchedControlRegion,
                [&](Form& form) { form["OutputFile"].text = work + "ctrl.cod"; }),
            std::nullopt);

  // The removed folder is reported as an error and nothing is added. Saving the workspace
  // afterwards must still succeed and keep the original peaks item.
  EXPECT_EQ(platform.errors, std::vector<std::string>{WorkingFolderRemovedMessage(work)});
  ASSERT_EQ(project.RegionsCOD().size(), 1u);
  EXPECT_TRUE(platform.tables.empty());
  const std::string saved = scratch.path() + "after.kvs";
  ASSERT_TRUE(project.SaveWorkspace(saved));
  EXPECT_NE(korvan::testing::ReadFile(saved).find("item_name=my peaks.cod"), std::string::npos);
}

TEST_F(MatchedControl, ChecksInOrderAndStoresSettingsOnlyAfterThem) {
  // Bound to a fresh file, so its contents show exactly what the command stores.
  project.settings().Bind(scratch.path() + "p.kvs.dd");
  CGenomeDatabaseItem* refflat = AddGenome("mm8", "mouse", types::REFFLAT);
  CGenomeDatabaseItem* strange = AddGenome("odd", "x", types::TXT);
  CGenomeDatabaseItem* bare = AddGenome("bare", "y");
  // With its default annotation removed, this genome triggers the annotation check.
  bare->SetDefaultSubItem(CGenomeDatabaseItem::Annotation, nullptr);
  (void)refflat;

  struct Case {
    std::function<void(Form&)> fill;
    std::optional<std::string> message;
  };
  // Each case gets one check further than the case before it. No current item is set here, so the
  // fourth case is refused for regions. The fifth case picks an external file but leaves its path
  // empty. The texts differ from the location summary's texts for the same genome states.
  const std::vector<Case> cases = {
      {[](Form& f) { f["Genome"].item = nullptr; }, "Please select a genome!"},
      {[&](Form& f) { f["Genome"].item = bare; },
       "Please specify a default annotation by clicking the <Advanced> Button!"},
      {[&](Form& f) { f["Genome"].item = strange; }, "Unrecognized annotation!"},
      {[&](Form& f) { f["Genome"].item = refflat; }, "No regions selected!"},
      {[&](Form& f) {
         f["Genome"].item = refflat;
         f["RegionFile"].number = 1;
       },
       "Please specify a region file!"},
      {[&](Form& f) {
         f["Genome"].item = refflat;
         f["RegionFile"].number = 1;
         f["RegionFile"].text = "/x/in.cod";
       },
       "Please specify an output file!"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(cmd::GetMatchedControlRegion, c.fill), c.message);
  EXPECT_EQ(korvan::testing::ReadFile(scratch.path() + "p.kvs.dd"), "") << "nothing stored yet";
  EXPECT_TRUE(ToolCalls().empty());

  // All checks pass, so the tool runs and the settings are written in one section. The section
  // includes RepeatNumber=1 even though the fill never touches that field.
  EXPECT_EQ(Run(cmd::GetMatchedControlRegion,
                [&](Form& f) {
                  f["Genome"].item = refflat;
                  f["RegionFile"].number = 1;
                  f["RegionFile"].text = work + "in.cod";
                  f["OutputFile"].text = work + "out.cod";
                  f["RegionLength"].number = 500;
                  f["RemoveOverlapping"].number = 0;
                }),
            std::nullopt);
  EXPECT_EQ(korvan::testing::ReadFile(scratch.path() + "p.kvs.dd"),
            "[GetMatchControl]\nRegionLength=500\nRepeatNumber=1\nRemoveOverlapping=0\n"
            "RegionFile0=" + work + "in.cod\nOutputFile0=" + work + "out.cod\n");
  EXPECT_EQ(ToolCalls().at(0).arguments.at(3), "1") << "REFFLAT is type 1";

  // At the third opening the form shows the stored values. Clearing the genome makes this run stop
  // at the first check, so no second tool call is made.
  Run(cmd::GetMatchedControlRegion, [&](Form& f) {
    EXPECT_EQ(f["RegionLength"].number, 500) << "settings come back at the next opening";
    EXPECT_EQ(f["RegionFile"].text, work + "in.cod");
    f["Genome"].item = nullptr;
  });
}

TEST_F(MatchedControl, WithoutGenomesNoDialogOpens) {
  bool opened = false;
  auto command = CreateCommand(cmd::GetMatchedControlRegion);
  // The dialog callback only records that it was called. With no genomes, the command shows its
  // message and returns before any dialog opens or any refresh happens.
  RunCommandFlow(*command, Context(), [&](Command&, Form&) { return opened = true; });
  EXPECT_FALSE(opened);
  EXPECT_EQ(platform.messages,
            std::vector<std::string>{"Invalid operation: there are no available genome databases!"});
  EXPECT_EQ(platform.refreshes, 0);
}

TEST_F(MatchedControl, AFailingToolAddsNothing) {
  // Exit code 3 with output text: the error is the failure text plus that output, nothing is
  // added, and the view still refreshes once.
  korvan::testing::WriteFakeToolConf(tools, "exit=3\nstdout=bad input\n");
  project.SetDefaultGenome(AddGenome("hg18", "human"));
  project.SetCurrentItem(AddCod("p.cod"));
  EXPECT_EQ(Run(cmd::GetMatchedControlRegion,
                [&](Form& f) { f["OutputFile"].text = work + "c.cod"; }),
            std::nullopt);
  EXPECT_EQ(platform.errors, std::vector<std::string>{CommandFailedText(3, "annot_matched_control") +
                                                      "\nbad input\n"});
  EXPECT_EQ(project.RegionsCOD().size(), 1u);
  EXPECT_TRUE(platform.tables.empty());
  EXPECT_EQ(platform.refreshes, 1);
}

}  // namespace
}  // namespace korvan
