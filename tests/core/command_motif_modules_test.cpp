/*
 * Tests the motif-module, site-cluster, site-conservation and region-statistics commands by
 * running each one against fake installed tools. Each test then checks the recorded tool calls and
 * arguments, the files written, the project items added and what the platform was asked to open.
 * The MotifModules fixture installs the fakes, binds settings to a scratch file and makes a single
 * FASTA item current; SiteConservation and RegionStats build on it with a default genome and
 * region items. Run fills the command's form through a callback and returns nullopt on success or
 * the first validation message.
 */
#include <filesystem>

#include "command_fixture.h"
#include "commands/command_ids.h"
#include "text/text.h"

namespace korvan {
namespace {

// The scan writes its module table beside its output, the clustering its
// clusters.
const std::string kWritesOutputs =
    "outputs=-o\nMistalScan.companions=_module.txt\nsitescan_clusters.companions=.cluster.cod\n";

using testing::CommandTest;
using testing::ReadFile;
using Args = std::vector<std::string>;

// Expected when the hard-mask tool exits nonzero; the module tool still runs afterwards on the
// unmasked input.
constexpr const char* kMaskFailed =
    "Cannot hard mask the input sequence. Will continue with your original input. If you are "
    "using a soft-masked FA file, repeats may affect the final results!";

class MotifModules : public CommandTest {
 protected:
  // Set in SetUp to the newest FASTA item, which the Mistal form then offers as its default input.
  CItem* fasta = nullptr;

  void SetUp() override {
    CommandTest::SetUp();
    for (const char* tool : {"fa_hardmask", "Mistal", "MistalScan", "sitescan_clusters",
                             "sitescan_flank_cons", "bindingStats"}) {
      InstallTool(tool);
    }
    // Rewrites the fake tool config after installation so each tool treats the path after -o as
    // its output and MistalScan and sitescan_clusters also create their companion files beside it.
    testing::WriteFakeToolConf(tools, kWritesOutputs);
    // Settings persist to this file, which RegionStats reads back to check what was saved and
    // when.
    project.settings().Bind(scratch.path() + "p.kvs.dd");
    // The blank in "work dir" makes every path test the command's quoting.
    project.AddOutputItem(types::FASTA, 1, "seq.fa", scratch.Write("work dir/seq.fa", ">a\nACGT\n"));
    fasta = project.FastaSequences().back();
    project.SetCurrentItem(fasta);
  }

  // Writes the matrix into the work folder and returns the newest motif matrix item, so call order
  // decides which item each test gets back.
  CItem* AddMatrix(const std::string& name, const std::string& content) {
    project.AddOutputItem(types::MAT, 1, name, scratch.Write("work dir/" + name, content));
    return project.MotifMatrices().back();
  }

  // Flattens the recorded calls to tool names only.
  std::vector<std::string> ToolNames() {
    std::vector<std::string> names;
    for (const auto& call : ToolCalls()) names.push_back(call.tool);
    return names;
  }
};

// --- Mistal and MistalScan ---

TEST_F(MotifModules, MistalMasksFirstThenRunsOnTheMaskedFileAndOpensTheOutput) {
  const std::string output = work + "modules.txt";
  // Run returns nullopt only when the form passes validation and the command completes.
  EXPECT_EQ(Run(cmd::Mistal,
                [&](Form& f) {
                  EXPECT_EQ(f["InputFile"].item, fasta);
                  f["OutputFile"].text = output;
                }),
            std::nullopt);
  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].argv0, tools + "fa_hardmask");
  // The masked copy is named after the output with ".N.fa" appended. It is both the mask tool's
  // output and the module tool's input.
  EXPECT_EQ(calls[0].arguments, (Args{"-i", fasta->filePath, "-o", output + ".N.fa"}));
  EXPECT_EQ(calls[1].argv0, tools + "Mistal");
  EXPECT_EQ(calls[1].arguments,
            (Args{"-i", output + ".N.fa", "-o", output, "-n", "2000", "-c", "0.500000", "-r", "1",
                  "-K", "3", "-L", "200", "-w", "5", "-W", "40"}));
  ASSERT_EQ(project.TextTables().size(), 1u);
  EXPECT_EQ(project.TextTables()[0]->filePath, output);
  // The output table is added to the project and also opened through the platform shell.
  EXPECT_EQ(platform.shellOpened, Args{output});
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MotifModules, AFailedMaskIsReportedAndTheModuleToolRunsOnTheInput) {
  // Appending an exit code to the shared config makes only fa_hardmask fail.
  testing::WriteFakeToolConf(tools, kWritesOutputs + "fa_hardmask.exit=3\n");
  auto command = CreateCommand(cmd::Mistal);
  // Drives the command flow directly so that the outcome is visible as well as the form result.
  const auto outcome = RunCommandFlow(*command, Context(), [&](Command& running, Form& form) {
    form["OutputFile"].text = work + "m.txt";
    return !ConfirmForm(running, form, Context()).has_value();
  });
  EXPECT_EQ(outcome, CommandOutcome::Done) << "the command itself did not fail";
  ASSERT_EQ(ToolCalls().size(), 2u);
  // After the mask fails, the module tool's -i argument falls back to the original FASTA path
  // instead of the ".N.fa" copy.
  EXPECT_EQ(ToolCalls()[1].arguments.at(1), fasta->filePath);
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_EQ(platform.messages.back(), kMaskFailed);
  EXPECT_EQ(platform.shellOpened, Args{work + "m.txt"});
}

TEST_F(MotifModules, ModuleToolsSearchBothStrandsUnlessForwardOnly) {
  AddMatrix("a.mat", "1 2\n");
  // Runs each command with forwardOnly 0 and 1. The flag is inverted into -r, so 0 sends "1" (both
  // strands) and 1 sends "0".
  for (int forwardOnly : {0, 1}) {
    for (int id : {cmd::Mistal, cmd::MistalScan}) {
      SCOPED_TRACE(Sprintf("%d %d", id, forwardOnly));
      EXPECT_EQ(Run(id,
                    [&](Form& f) {
                      f["OutputFile"].text = work + "o";
                      f["ForwardOnly"].number = forwardOnly;
                      // Only MistalScan has a Motifs field; Find returns null for Mistal, so the
                      // selection is skipped there.
                      if (Field* motifs = f.Find("Motifs")) motifs->selection = motifs->candidates;
                    }),
                std::nullopt);
      const Args arguments = ToolCalls().back().arguments;
      // Finds -r by value rather than by position, since the two commands order their arguments
      // differently.
      const auto r = std::find(arguments.begin(), arguments.end(), "-r");
      ASSERT_NE(r, arguments.end());
      EXPECT_EQ(*(r + 1), forwardOnly ? "0" : "1");
    }
  }
}

TEST_F(MotifModules, MistalScanWritesTheMotifFileByteForByte) {
  // Uses leading and trailing blanks, a tab, CRLF endings and blank lines to test how matrix text
  // is normalised.
  CItem* second = AddMatrix("b.mat", "  0.1\t0.2 \r\n\r\n \n0.3 0.4\r\n");
  CItem* first = AddMatrix("a.mat", "# A\n1 2 3 4\n\n4 3 2 1\n1 1 1 1\n");
  // A third matrix that is offered but never selected must not reach the motif file.
  AddMatrix("unused.mat", "9\n");
  const std::string output = work + "scan";
  EXPECT_EQ(Run(cmd::MistalScan,
                [&](Form& f) {
                  ASSERT_EQ(f["Motifs"].candidates.size(), 3u);
                  // Selects b.mat before a.mat. The expected file still lists a.mat first, so the
                  // written order does not follow the selection's order.
                  f["Motifs"].selection = {second, first};  // the list's order counts
                  f["OutputFile"].text = output;
                  f["Rate"].real = 0.001;
                }),
            std::nullopt);
  // Each kept line ends in "\r\n\r". Lines are trimmed at both ends, inner tabs survive, blank and
  // blank-only lines are dropped, and each matrix starts with its own ">" header.
  EXPECT_EQ(ReadFile(output + "_motifs.txt"),
            ">4\r\n\r# A\r\n\r1 2 3 4\r\n\r4 3 2 1\r\n\r1 1 1 1\r\n\r"
            ">2\r\n\r0.1\t0.2\r\n\r0.3 0.4\r\n\r");
  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].argv0, tools + "MistalScan");
  EXPECT_EQ(calls[1].arguments,
            (Args{"-i", output + ".N.fa", "-o", output, "-r", "1", "-K", "2", "-L", "200", "-M",
                  output + "_motifs.txt", "-x", "0.001000"}));
  // The log shows the command line as run, so the test can check the quoting there.
  EXPECT_NE(ReadFile(work + "commands.log").find(" -M \"" + output + "_motifs.txt\" "),
            std::string::npos)
      << "the motif file is quoted like the other paths";
  ASSERT_EQ(project.TextTables().size(), 1u);
  // Only the "_module.txt" companion becomes a text table. It is named from the output's base name
  // "scan" plus that suffix, while the shell opens the bare output path.
  EXPECT_EQ(project.TextTables()[0]->name, "scan_module.txt");
  EXPECT_EQ(project.TextTables()[0]->filePath, output + "_module.txt");
  EXPECT_EQ(platform.shellOpened, Args{output});
}

TEST_F(MotifModules, ModuleToolsCheckInOrder) {
  struct Case {
    int id;
    std::function<void(Form&)> fill;
    std::string message;
  };
  // Fills everything that a MistalScan run with no matrices could otherwise lack.
  const auto chosen = [](Form& f) {
    f["OutputFile"].text = "o";
    f["Motifs"].selection = f["Motifs"].candidates;
  };
  // With no matrices loaded, MistalScan rejects the run before checking input or output. Mistal
  // does not depend on matrices at all.
  const std::vector<Case> noMatrices = {
      {cmd::MistalScan, chosen,
       "No motif matrix available! Please load some matrix using \"File > Load Data\" before "
       "using this function."},
      {cmd::Mistal, [](Form& f) { f["InputFile"].item = nullptr; }, "Please specify an input file!"},
      {cmd::Mistal, [](Form& f) { f["InputFile"].number = 1; }, "Please specify an input file!"},
      {cmd::Mistal, [](Form&) {}, "Please specify an output file!"},
  };
  for (const auto& c : noMatrices) EXPECT_EQ(Run(c.id, c.fill), c.message);

  // One readable matrix, plus one whose path was never written, for the motif-file failures.
  AddMatrix("a.mat", "1\n");
  const std::string unreadable = work + "gone.mat";
  project.AddOutputItem(types::MAT, 1, "gone.mat", unreadable);
  const std::vector<Case> cases = {
      {cmd::MistalScan, [](Form& f) { f["InputFile"].item = nullptr; }, "Please specify an input file!"},
      {cmd::MistalScan, [](Form&) {}, "Please specify an output file!"},
      {cmd::MistalScan, [](Form& f) { f["OutputFile"].text = "o"; }, "Please select at least one motif!"},
      {cmd::MistalScan, [&](Form& f) {
         f["OutputFile"].text = work + "scan";
         f["Motifs"].selection = f["Motifs"].candidates;
       },
       "Cannot open the input motif file!"},
      {cmd::MistalScan, [&](Form& f) {
         // A missing folder makes the motif file itself impossible to create.
         f["OutputFile"].text = work + "no such folder/scan";
         f["Motifs"].selection = {f["Motifs"].candidates.front()};
       },
       "Cannot open the output motif file!"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.id, c.fill), c.message);
  // The failed read of gone.mat must not leave a partly written motif file.
  EXPECT_FALSE(std::filesystem::exists(work + "scan_motifs.txt"))
      << "an unreadable matrix leaves no motif file behind";
  // No validation failure in either list reaches a tool.
  EXPECT_TRUE(ToolCalls().empty());
}

// --- Site clusters ---

TEST_F(MotifModules, SiteClustersAddAndOpenBothTables) {
  // A COD region item made current, so the form picks it up as its default input.
  CItem* sites = AddCod("sites.cod");
  project.SetCurrentItem(sites);
  const std::string output = work + "c.cod";
  EXPECT_EQ(Run(cmd::ModuleFromMapping,
                [&](Form& f) {
                  EXPECT_EQ(f["InputFile"].item, sites);
                  f["OutputFile"].text = output;
                  f["WindowSize"].number = 300;
                }),
            std::nullopt);
  EXPECT_EQ(ToolCalls().back().argv0, tools + "sitescan_clusters");
  EXPECT_EQ(ToolCalls().back().arguments,
            (Args{"-i", sites->filePath, "-o", output, "-w", "300", "-r", "0"}));
  const auto regions = project.RegionsCOD();
  // Three regions: the input, the output and the ".cluster.cod" companion, named after the output
  // file plus that suffix.
  ASSERT_EQ(regions.size(), 3u);
  EXPECT_EQ(regions[1]->filePath, output);
  EXPECT_EQ(regions[2]->name, "c.cod.cluster.cod");
  EXPECT_EQ(regions[2]->filePath, output + ".cluster.cod");
  // Both tables open through the platform, the companion as a COD table.
  ASSERT_EQ(platform.tables.size(), 2u);
  EXPECT_EQ(platform.tables[0].path, output);
  EXPECT_EQ(platform.tables[1].path, output + ".cluster.cod");
  EXPECT_EQ(platform.tables[1].kind, TableKind::COD);

  EXPECT_EQ(Run(cmd::ModuleFromMapping, [](Form& f) { f["InputFile"].item = nullptr; }),
            "Please specify a region!");
  EXPECT_EQ(Run(cmd::ModuleFromMapping,
                [](Form& f) {
                  // An external path fills the region input, so the next failure is the missing
                  // output.
                  f["InputFile"].number = 1;
                  f["InputFile"].text = "in.cod";
                }),
            "Please specify an output file!");
}

// --- Mean conservation of motif sites ---

class SiteConservation : public MotifModules {
 protected:
  CGenomeDatabaseItem* genome = nullptr;
  std::string scores;
  CItem* sites = nullptr;

  // Gives the genome a species and a default conservation sub-item whose folder contains a blank,
  // then makes sites.cod current.
  void SetUp() override {
    MotifModules::SetUp();
    genome = AddGenome("hg18", "homo sapiens");
    scores = scratch.Folder("genomes/hg18/cons phast");
    genome->SetDefaultSubItem(
        CGenomeDatabaseItem::Conservation,
        genome->subList(CGenomeDatabaseItem::Conservation).AppendNew(types::GENOMECONS, "phast", scores));
    project.SetDefaultGenome(genome);
    sites = AddCod("sites.cod");
    project.SetCurrentItem(sites);
  }
};

TEST_F(SiteConservation, WritesTheDataSessionRunsAndOpensTableAndSession) {
  const std::string output = scratch.Folder("out dir") + "flank.cons.txt";
  EXPECT_EQ(Run(cmd::MotifSiteConservation,
                [&](Form& f) {
                  EXPECT_EQ(f["Genome"].item, genome);
                  EXPECT_EQ(f["W"].number, 100);
                  f["OutputFile"].text = output;
                  f["W"].number = 50;
                }),
            std::nullopt);
  // The session file takes the output's name minus its last extension, so "flank.cons.txt" becomes
  // "flank.cons.ini".
  const std::string session = installation.sessionsFolder + "flank.cons.ini";
  // The session file points its data source at the tool's output.
  EXPECT_EQ(ReadFile(session), "[session]\ntype=data\n[data]\nsrc_filename=" + output + "\n");
  ASSERT_EQ(ToolCalls().size(), 1u);
  EXPECT_EQ(ToolCalls()[0].argv0, tools + "sitescan_flank_cons")
      << "one pair of quotes around the whole tool path, blank and all";
  EXPECT_EQ(ToolCalls()[0].arguments,
            (Args{"-i", sites->filePath, "-o", output, "-w", "50", "-s", "homo sapiens", "-gd",
                  genome->databaseFolder, "-cd", scores}));
  ASSERT_EQ(project.TextTables().size(), 1u);
  EXPECT_EQ(project.TextTables()[0]->filePath, output);
  EXPECT_EQ(platform.shellOpened, Args{output});
  // The session is opened by name through the local URL, which also drops only the final
  // extension.
  EXPECT_EQ(platform.urls, Args{"http://127.0.0.1:32123/session?name=flank.cons"});
}

TEST_F(SiteConservation, AGenomeWithoutSpeciesSendsAnEmptySpeciesArgument) {
  // With the species cleared, -s still sends an empty argument, so every later flag stays paired
  // with its value.
  genome->species.clear();
  EXPECT_EQ(Run(cmd::MotifSiteConservation,
                [&](Form& f) { f["OutputFile"].text = work + "flank.txt"; }),
            std::nullopt);
  ASSERT_EQ(ToolCalls().size(), 1u);
  EXPECT_EQ(ToolCalls()[0].arguments,
            (Args{"-i", sites->filePath, "-o", work + "flank.txt", "-w", "100", "-s", "", "-gd",
                  genome->databaseFolder, "-cd", scores}))
      << "-gd must not become the species";
}

TEST_F(SiteConservation, ChecksInOrder) {
  // A second genome that has no default conservation sub-item.
  CGenomeDatabaseItem* bare = AddGenome("bare", "x");
  struct Case {
    std::function<void(Form&)> fill;
    std::string message;
  };
  const std::vector<Case> cases = {
      {[](Form& f) { f["Genome"].item = nullptr; }, "Please specify a genome!"},
      {[&](Form& f) { f["Genome"].item = bare; },
       "Please specify a default conservation score by clicking <Advanced> button!"},
      {[](Form& f) { f["RegionFile"].item = nullptr; }, "Please specify a collection of genomic regions!"},
      {[](Form& f) { f["RegionFile"].number = 1; }, "Please specify a collection of binding sites!"},
      {[](Form&) {}, "Please specify an output file!"},
      {[&](Form& f) {
         f["OutputFile"].text = work + "o.txt";
         // A sessions folder that does not exist makes the argument file unwritable. This is the
         // last check, and it happens before any tool runs.
         installation.sessionsFolder = scratch.path() + "no sessions/";
       },
       "Cannot write parameter settings to argument file!"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(cmd::MotifSiteConservation, c.fill), c.message);
  EXPECT_TRUE(ToolCalls().empty());
}

// --- Region statistics ---

class RegionStats : public MotifModules {
 protected:
  CGenomeDatabaseItem* genome = nullptr;
  CItem* primary = nullptr;
  CItem* reads = nullptr;
  std::string exportFolder;

  // Adds a default genome, a primary COD region, a BAR signal and an export folder with a blank in
  // its name.
  void SetUp() override {
    MotifModules::SetUp();
    genome = AddGenome("hg18", "human");
    project.SetDefaultGenome(genome);
    primary = AddCod("primary.cod");
    project.AddOutputItem(types::BAR, 1, "reads.bar", scratch.Write("work dir/reads.bar", "b"));
    reads = project.AllBarSignals().back();
    exportFolder = scratch.Folder("stats out");
  }

  void Fill(Form& f) {
    f["PriReg"].item = primary;
    f["PriBar"].item = reads;
    // The scratch folder ends in a separator, and this drops it. The form's default also lacks it,
    // as the first test shows.
    f["ExportFolder"].text = exportFolder.substr(0, exportFolder.size() - 1);
  }
};

TEST_F(RegionStats, SendsOnlyWhatIsGivenWithTheFoldersAlwaysQuoted) {
  const std::string log = work + "commands.log";
  // The tool names its regions by folder and title.
  testing::WriteFakeToolConf(tools, "create=" + exportFolder + "Stats.cod\ncreate=" + exportFolder +
                                        "my run.cod\n");
  EXPECT_EQ(Run(cmd::RegionStats,
                [&](Form& f) {
                  EXPECT_EQ(f["ExportFolder"].text + "/", work) << "starts in the current folder";
                  EXPECT_EQ(f["SecReg"].item, nullptr) << "optional inputs start empty";
                  EXPECT_EQ(f["ProjectTitle"].text, "Stats");
                  Fill(f);
                  f["PriBar"].item = nullptr;
                  // An empty external BAR path is left out of the arguments entirely instead of
                  // being sent as empty.
                  f["PriBar"].number = 1;  // reads as an empty external path: not sent
                }),
            std::nullopt);
  EXPECT_EQ(ToolCalls().back().arguments,
            (Args{"-b", primary->filePath, "-d", exportFolder, "-o", "Stats", "-e", "100", "-g",
                  genome->databaseFolder}));
  // The genome folder is always quoted, even when it has no blank in it.
  EXPECT_NE(ReadFile(log).find("-e 100 -g \"" + genome->databaseFolder + "\""), std::string::npos)
      << "the genome folder is quoted even without a blank: " << ReadFile(log);
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.tables[0].path, exportFolder + "Stats.cod");
  // The created table is both opened and added to the project as a COD region.
  EXPECT_EQ(project.RegionsCOD().back()->filePath, exportFolder + "Stats.cod");

  const std::string second = scratch.Write("work dir/sec.cod", "x");
  EXPECT_EQ(Run(cmd::RegionStats,
                [&](Form& f) {
                  Fill(f);
                  f["SecReg"].number = 1;
                  f["SecReg"].text = second;
                  f["SecBar"].item = reads;
                  f["PriBind"].item = primary;
                  f["SecBind"].number = 1;
                  f["SecBind"].text = "/b/sites.cod";
                  f["ProjectTitle"].text = "my run";
                  f["N"].number = 500;
                  f["E"].number = 0;
                }),
            std::nullopt);
  EXPECT_EQ(ToolCalls().back().arguments,
            (Args{"-b", primary->filePath, "-d", exportFolder, "-o", "my run", "-e", "0", "-g",
                  genome->databaseFolder, "-c", second, "-s1", reads->filePath, "-s2",
                  reads->filePath, "-m", primary->filePath, "-m", "/b/sites.cod", "-t", "500"}));
  // An external binding path without a blank is still quoted in the log.
  EXPECT_NE(ReadFile(log).find(" -m \"/b/sites.cod\" -t 500"), std::string::npos);
  EXPECT_EQ(platform.tables.back().path, exportFolder + "my run.cod");
}

TEST_F(RegionStats, ChecksInOrderAndKeepsItsSettings) {
  struct Case {
    std::function<void(Form&)> fill;
    std::string message;
  };
  // Missing or empty primary region or primary signal all give the same message, and the empty
  // export folder is checked after them.
  const std::vector<Case> cases = {
      {[&](Form& f) {
         Fill(f);
         f["PriReg"].item = nullptr;
       },
       "Please specify positive regions!"},
      {[&](Form& f) {
         Fill(f);
         f["PriBar"].item = nullptr;
       },
       "Please specify positive regions!"},
      {[&](Form& f) {
         Fill(f);
         f["PriReg"].number = 1;
       },
       "Please specify positive regions!"},
      {[&](Form& f) {
         Fill(f);
         f["ExportFolder"].text.clear();
       },
       "Please specify an output file!"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(cmd::RegionStats, c.fill), c.message);

  // With no genome databases left, validation stops with this message, and nothing is shown or
  // saved.
  project.RemoveItem(genome);
  platform.messages.clear();
  EXPECT_EQ(Run(cmd::RegionStats, [&](Form& f) { Fill(f); }),
            "Invalid operation: there are no available genome databases!");
  EXPECT_TRUE(platform.messages.empty()) << "the dialog opens without a genome";
  EXPECT_TRUE(ToolCalls().empty());
  // The settings file stays empty because no run has succeeded yet.
  EXPECT_EQ(ReadFile(scratch.path() + "p.kvs.dd"), "");

  CGenomeDatabaseItem* other = AddGenome("mm9", "mouse");
  // A database now exists but none is the default, which gives its own message.
  EXPECT_EQ(Run(cmd::RegionStats, [&](Form& f) { Fill(f); }),
            "Please specify a default genome database with <Default Genome> in the Genome menu!")
      << "a database exists, but none is the default";
  EXPECT_TRUE(ToolCalls().empty());
  project.SetDefaultGenome(other);
  EXPECT_EQ(Run(cmd::RegionStats,
                [&](Form& f) {
                  Fill(f);
                  f["N"].number = 10;
                  f["proc"].number = 1;
                }),
            std::nullopt);
  // Only a successful run saves settings. proc is stored as its choice label, the folder with its
  // trailing separator, and E at its default of 100.
  EXPECT_EQ(ReadFile(scratch.path() + "p.kvs.dd"),
            "[BindingStats]\nN=10\nE=100\nFolder0=" + exportFolder + "\nproc=Binding Stats\n");
  // The next form starts from the saved folder, N and proc instead of the current folder.
  EXPECT_EQ(Run(cmd::RegionStats,
                [&](Form& f) {
                  EXPECT_EQ(f["ExportFolder"].text, exportFolder) << "the stored folder wins";
                  EXPECT_EQ(f["N"].number, 10);
                  EXPECT_EQ(f["proc"].number, 1);
                  Fill(f);
                }),
            std::nullopt);
}

}  // namespace
}  // namespace korvan
