/*
 * Tests the get-sequence command with installed seqdb_fetch and seqdb_fetch_cons tools. Plain runs
 * use seqdb_fetch in the output's folder. A cleared project fastaNewlines flag adds -n and the
 * ExtendedName choice adds -e, in that order. Choosing conservation scores switches to
 * seqdb_fetch_cons, which gets the output folder and file name separately and takes neither
 * switch. Results join as FASTA sequences and open through the shell.
 */
#include "command_fixture.h"
#include "commands/command_ids.h"

namespace korvan {
namespace {

using testing::CommandTest;

class GetSequence : public CommandTest {
 protected:
  CGenomeDatabaseItem* genome = nullptr;
  CItem* peaks = nullptr;
  std::string scores;  // the flagged conservation score set's folder

  void SetUp() override {
    CommandTest::SetUp();
    InstallTool("seqdb_fetch", "outputs=-o\n");
    InstallTool("seqdb_fetch_cons");
    // A species with a blank shows that it is quoted.
    genome = AddGenome("hg18", "Homo sapiens");
    scores = scratch.Folder("genomes/hg18/cons");
    // This default conservation set supplies the folder passed after -c when scores are requested.
    genome->SetDefaultSubItem(
        CGenomeDatabaseItem::Conservation,
        genome->subList(CGenomeDatabaseItem::Conservation).AppendNew(types::GENOMECONS, "phast", scores));
    project.SetDefaultGenome(genome);
    peaks = AddCod("my peaks.cod");
    // The current item becomes the preselected RegionFile.
    project.SetCurrentItem(peaks);
  }
};

TEST_F(GetSequence, RunsInTheOutputsFolderAndOpensTheSequences) {
  const std::string output = scratch.Folder("out dir") + "peaks.fa";
  EXPECT_EQ(Run(cmd::GetSequence, [&](Form& form) {
              EXPECT_EQ(form["Genome"].item, genome);
              EXPECT_EQ(form["RegionFile"].item, peaks);
              form["OutputFile"].text = output;
            }),
            std::nullopt);

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "seqdb_fetch");
  // The log is read from the output's folder, because this command runs there.
  const std::string log = korvan::testing::ReadFile(scratch.path() + "out dir/commands.log");
  EXPECT_NE(log.find(" -s \"Homo sapiens\" -i "), std::string::npos)
      << "logged in the output's folder, the species quoted: " << log;
  // With the default Strand choice, the run passes -r assemblybase.
  EXPECT_EQ(calls[0].arguments,
            (std::vector<std::string>{"-d", genome->databaseFolder, "-s", "Homo sapiens", "-i",
                                      peaks->filePath, "-o", output, "-r", "assemblybase"}));
  ASSERT_EQ(project.FastaSequences().size(), 1u);
  EXPECT_EQ(project.FastaSequences()[0]->name, "peaks.fa");
  EXPECT_EQ(project.FastaSequences()[0]->filePath, output);
  EXPECT_EQ(platform.shellOpened, std::vector<std::string>{output});
  EXPECT_TRUE(platform.tables.empty());
}

// Strand 1 turns -r into genebase. A cleared fastaNewlines flag adds -n, ExtendedName 1 adds -e,
// and -n always comes first.
TEST_F(GetSequence, NewlinesAndExtendedNameSwitchesFollowInThatOrder) {
  struct Case {
    bool fastaNewlines;
    int extendedName;
    std::vector<std::string> tail;
  };
  const std::vector<Case> cases = {
      {true, 0, {}},
      {false, 0, {"-n"}},
      {true, 1, {"-e"}},
      {false, 1, {"-n", "-e"}},
  };
  for (const auto& c : cases) {
    project.fastaNewlines = c.fastaNewlines;
    EXPECT_EQ(Run(cmd::GetSequence,
                  [&](Form& f) {
                    f["OutputFile"].text = work + "s.fa";
                    f["Strand"].number = 1;
                    f["ExtendedName"].number = c.extendedName;
                  }),
              std::nullopt);
    std::vector<std::string> expected = {"-d", genome->databaseFolder, "-s", "Homo sapiens", "-i",
                                         peaks->filePath, "-o", work + "s.fa", "-r", "genebase"};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(ToolCalls().back().arguments, expected);
  }
}

TEST_F(GetSequence, ConservationScoresSplitTheOutputAndTakeNoSwitches) {
  project.fastaNewlines = false;
  const std::string output = work + "peaks.fa";
  testing::WriteFakeToolConf(tools, "create=" + output + "\n");  // named by folder and file
  EXPECT_EQ(Run(cmd::GetSequence,
                [&](Form& f) {
                  f["OutputFile"].text = output;
                  f["Conservation"].number = 1;
                  // Format 2 reaches the tool as -f bed; -o gets only the folder and -a gets the
                  // file name.
                  f["Format"].number = 2;
                  // ExtendedName 1 and the cleared newline flag add nothing to this tool's
                  // arguments.
                  f["ExtendedName"].number = 1;
                }),
            std::nullopt);
  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "seqdb_fetch_cons");
  EXPECT_EQ(calls[0].arguments,
            (std::vector<std::string>{"-d", genome->databaseFolder, "-c", scores, "-s", "Homo sapiens",
                                      "-i", peaks->filePath, "-o", work, "-a", "peaks.fa", "-r",
                                      "assemblybase", "-f", "bed"}));
  EXPECT_EQ(platform.shellOpened, std::vector<std::string>{output});
}

TEST_F(GetSequence, ChecksInOrder) {
  CGenomeDatabaseItem* bare = AddGenome("bare", "x");
  struct Case {
    std::function<void(Form&)> fill;
    std::optional<std::string> message;
  };
  const std::vector<Case> cases = {
      // The regions come before the genome.
      {[](Form& f) {
         f["RegionFile"].item = nullptr;
         f["Genome"].item = nullptr;
       },
       "No regions selected!"},
      {[](Form& f) { f["Genome"].item = nullptr; }, "No genomes selected!"},
      {[&](Form& f) {
         // This genome has no default conservation set, so asking for scores fails the path check.
         f["Genome"].item = bare;
         f["Conservation"].number = 1;
       },
       "You need to specify a valid path for conservation scores!"},
      // Without scores the conservation sub-list is not looked at.
      {[&](Form& f) {
         f["Genome"].item = bare;
         f["OutputFile"].text = work + "s.fa";
       },
       std::nullopt},
  };
  // Only the last case passes every check and runs the tool.
  for (const auto& c : cases) EXPECT_EQ(Run(cmd::GetSequence, c.fill), c.message);
  EXPECT_EQ(ToolCalls().size(), 1u) << "only the last case ran";
}

TEST_F(GetSequence, WithoutGenomesNoDialogOpens) {
  // A project without genome databases makes the command stop before any form appears.
  CKorvanProject empty(platform);
  bool opened = false;
  auto command = CreateCommand(cmd::GetSequence);
  RunCommandFlow(*command, CommandContext{empty, installation, platform},
                 [&](Command&, Form&) { return opened = true; });
  EXPECT_FALSE(opened);
  EXPECT_EQ(platform.messages,
            std::vector<std::string>{"Invalid operation: there are no available genome databases!"});
}

}  // namespace
}  // namespace korvan
