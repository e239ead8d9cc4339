/*
 * Tests the one-sample and two-sample peak-detection commands against the fake tools reads_peaks
 * and reads_peaks_2s. SetUp writes a fake tool configuration that lists the files each tool
 * creates in an export folder whose name contains a blank, and it adds two BAR signals, chip and
 * control. Each test fills a dialog through a callback and then inspects one or more of these: the
 * tool call and its arguments, commands.log, the browser session .ini written to the sessions
 * folder, the signals, regions and tables added, and the stored settings. StartFromDefaults binds
 * a fresh settings file, so that values remembered by an earlier case do not leak into the next
 * one.
 */
#include <algorithm>
#include <filesystem>

#include "command_fixture.h"
#include "commands/command_ids.h"
#include "runner/run_command.h"
#include "text/text.h"

namespace korvan {
namespace {

using testing::CommandTest;
using testing::ReadFile;
using Args = std::vector<std::string>;

class PeakDetection : public CommandTest {
 protected:
  // The path ends with a separator; PickedFolder drops it before it goes into the form, and the
  // tool receives it back with the separator.
  std::string exportFolder;  // with a blank, so it reaches the tool quoted
  // Both signals are added in SetUp; chip is the one-sample input and the positive sample, and
  // control is the negative sample.
  CItem* chip = nullptr;
  CItem* control = nullptr;

  void SetUp() override {
    CommandTest::SetUp();
    InstallTool("reads_peaks");
    InstallTool("reads_peaks_2s");
    exportFolder = scratch.Folder("peak out");
    // The tools write their windows' signals and regions as p1 and p2 in
    // the export folder, named by the folder and the title.
    std::string conf;
    // The one-sample tool creates three signal files and a COD file, all for the title p1; the
    // two-sample tool creates seven signal files and a COD for p2.
    for (const char* suffix : {".bar", "_F.bar", "_R.bar", ".cod"}) {
      conf += "reads_peaks.create=" + exportFolder + "p1" + suffix + "\n";
    }
    for (const char* suffix : {".pos.bar", "_F.pos.bar", "_R.pos.bar", ".neg.bar", "_F.neg.bar",
                               "_R.neg.bar", ".log2fc.bar", ".cod"}) {
      conf += "reads_peaks_2s.create=" + exportFolder + "p2" + suffix + "\n";
    }
    // The configuration is written once for both tools; AFailedRunAddsNothingButLeavesTheSession
    // replaces it with a failing one.
    korvan::testing::WriteFakeToolConf(tools, conf);
    chip = AddBar("chip reads.bar");
    control = AddBar("input.bar");
  }

  // The item is added to the project and then fetched back as the last BAR signal, which relies on
  // new signals being appended at the end.
  CItem* AddBar(const std::string& name) {
    project.AddOutputItem(types::BAR, 1, name, scratch.Write("work dir/" + name, "bar\n"));
    return project.AllBarSignals().back();
  }

  // The default genome, with a default gene file and conservation score set.
  CGenomeDatabaseItem* AddBrowserGenome() {
    // The gene file and the conservation score are each appended and then made the default; the
    // genome then becomes the project's default, and its tracks are added to every session written
    // afterwards.
    CGenomeDatabaseItem* genome = AddGenome("hg18", "human");
    auto& genes = genome->subList(CGenomeDatabaseItem::GeneFile);
    genome->SetDefaultSubItem(CGenomeDatabaseItem::GeneFile,
                              genes.AppendNew(types::GENEFILE, "refGene.genefile",
                                              genome->databaseFolder + "refGene.genefile"));
    auto& scores = genome->subList(CGenomeDatabaseItem::Conservation);
    genome->SetDefaultSubItem(CGenomeDatabaseItem::Conservation,
                              scores.AppendNew(types::GENOMECONS, "phast",
                                               genome->databaseFolder + "phast/"));
    project.SetDefaultGenome(genome);
    return genome;
  }

  // The folder without its final separator, as a folder picker gives it.
  std::string PickedFolder() const { return exportFolder.substr(0, exportFolder.size() - 1); }

  // Only the fields that the checks require are filled; every other option keeps the dialog's
  // default or its remembered value.
  void FillOneSample(Form& form, const std::string& title = "p1") {
    form["RegionFile"].item = chip;
    form["ExportFolder"].text = PickedFolder();
    form["ProjectTitle"].text = title;
  }
  void FillTwoSample(Form& form, const std::string& title = "p2") {
    form["PosRegionFile"].item = chip;
    form["NegRegionFile"].item = control;
    form["ExportFolder"].text = PickedFolder();
    form["ProjectTitle"].text = title;
    // The FDR file is set because the two-sample checks require it, as
    // TwoSampleChecksBothSelectionsBeforeEitherPath shows.
    form["FDRFile"].text = work + "x.txt.fdr";
  }

  // The dialogs remember their values; a new settings file forgets them.
  void StartFromDefaults() {
    // The counter gives each call a new name (case1.kvs.dd, case2.kvs.dd, and so on), so the newly
    // bound file holds no stored values.
    project.settings().Bind(scratch.path() + Sprintf("case%d.kvs.dd", ++settingsFiles_));
  }

  std::string SessionFile(const std::string& title) {
    return installation.sessionsFolder + title + ".ini";
  }

  // Produces the three genome tracks numbered from first; for example, GenomeTracks(5) gives
  // track5 for the genes, track6 for conservation and track7 for DNA.
  std::string GenomeTracks(int first) {
    const std::string folder = project.defaultGenome()->databaseFolder;
    return Sprintf("[track%d]\ntitle=gene\ntype=gene\nsrc_filename=%srefGene.genefile\n", first,
                   folder.c_str()) +
           Sprintf("[track%d]\ntitle=conservation\ntype=conservation\nfile_path=%sphast/\n",
                   first + 1, folder.c_str()) +
           Sprintf("[track%d]\ntitle=DNA\ntype=nucleotide\nfile_path=%s\n", first + 2,
                   folder.c_str());
  }

 private:
  int settingsFiles_ = 0;
};

// One signal track of a session file, in the form the commands are expected to write it.
std::string Track(int number, const std::string& title, const std::string& file) {
  return Sprintf("[track%d]\ntitle=%s\ntype=signal\nsrc_filename=%s\n", number, title.c_str(),
                 file.c_str());
}

// The session header; tracks has to equal the total number of tracks that follow it.
std::string Head(int tracks) {
  return Sprintf("[session]\ntype=genome\n[genome]\nnum_tracks=%d\nregion=chr1:1-1000\n", tracks);
}

// --- One sample ---

TEST_F(PeakDetection, OneSampleRunsAndAddsSessionSignalsAndRegionsInOrder) {
  // The default genome is added here so that the session ends with the genome's tracks.
  AddBrowserGenome();
  project.SetCurrentItem(chip);
  EXPECT_EQ(Run(cmd::OneSamplePeakDetection,
                [&](Form& form) {
                  EXPECT_EQ(form["RegionFile"].item, chip) << "the current item is preselected";
                  form["ExportFolder"].text = PickedFolder();
                  form["ProjectTitle"].text = "p1";
                }),
            std::nullopt);

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "reads_peaks");
  // The tool's folder is reported without a trailing separator, while work has one, so a slash is
  // appended before comparing.
  EXPECT_EQ(calls[0].folder + "/", work) << "runs in the current folder";
  // The first eight arguments carry the input, the export folder, the title and the window and
  // step sizes; the last ten are the option pairs that OneSampleOptionsReachTheCommandLine varies.
  EXPECT_EQ(calls[0].arguments,
            (Args{"-i", chip->filePath, "-d", exportFolder, "-o", "p1", "-w", "100", "-s", "25", "-c",
                  "10", "-g", "0", "-l", "0", "-br", "0", "-ssf", "0", "-cf", "10", "-cr", "10", "-z",
                  "0"}));
  const std::string log = ReadFile(work + "commands.log");
  // The log is checked for the export folder in double quotes, because its blank would otherwise
  // split it into two arguments.
  EXPECT_NE(log.find(" -d \"" + exportFolder + "\" -o p1 "), std::string::npos)
      << "logged in the current folder, the export folder quoted whole: " << log;

  const std::string prefix = exportFolder + "p1";
  // Worked example: the input signal and the three result signals take tracks 1 to 4 and the
  // genome tracks take 5 to 7, so the header announces 7 tracks.
  EXPECT_EQ(ReadFile(SessionFile("p1")),
            Head(7) + Track(1, "chip reads.bar", chip->filePath) + Track(2, "p1_W", prefix + ".bar") +
                Track(3, "p1_FW", prefix + "_F.bar") + Track(4, "p1_RW", prefix + "_R.bar") +
                GenomeTracks(5));

  ASSERT_EQ(project.BrowserSessions().size(), 1u);
  EXPECT_EQ(project.defaultBrowserSession(), project.BrowserSessions()[0]);
  EXPECT_EQ(project.defaultBrowserSession()->name, "p1.ini");
  EXPECT_EQ(project.defaultBrowserSession()->filePath, SessionFile("p1"));
  const auto signals = project.AllBarSignals();
  // Five signals are the two added in SetUp plus the three results, so the results sit at indices
  // 2 to 4.
  ASSERT_EQ(signals.size(), 5u);
  const Args expectedSignals = {"p1.bar", "p1_F.bar", "p1_R.bar"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(signals[i + 2]->name, expectedSignals[i]);
    EXPECT_EQ(signals[i + 2]->filePath, exportFolder + expectedSignals[i]);
  }
  ASSERT_EQ(project.RegionsCOD().size(), 1u);
  EXPECT_EQ(project.RegionsCOD()[0]->filePath, prefix + ".cod");
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.tables[0].path, prefix + ".cod");
  EXPECT_EQ(platform.tables[0].kind, TableKind::COD);
  EXPECT_EQ(platform.refreshes, 1);
}

TEST_F(PeakDetection, OneSampleOptionsReachTheCommandLine) {
  struct Case {
    const char* label;
    std::function<void(Form&)> fill;
    // The expected values, in order, for the last five option pairs of the command line.
    Args changed;  // -br, -ssf, -cf, -cr, -z values
  };
  // -br carries the refinement extension only while refinement is on, with at least 1: refinement
  // with an extension of 0 gives 1, and an extension of 50 without refinement gives 0.
  const std::vector<Case> cases = {
      {"refinement with no extension still refines", [](Form& f) { f["BRefine"].number = 1; },
       {"1", "0", "10", "10", "0"}},
      {"refinement extension", [](Form& f) {
         f["BRefine"].number = 1;
         f["BRefineExtension"].number = 50;
       },
       {"50", "0", "10", "10", "0"}},
      {"an extension without refinement", [](Form& f) { f["BRefineExtension"].number = 50; },
       {"0", "0", "10", "10", "0"}},
      {"strand filter and shift", [](Form& f) {
         f["SSFilter"].number = 1;
         f["CF"].number = 3;
         f["CR"].number = 4;
         f["UseShift"].number = 1;
       },
       {"0", "1", "3", "4", "1"}},
  };
  for (const auto& c : cases) {
    // Each case starts without remembered settings, so only its own changes differ from the
    // defaults.
    StartFromDefaults();
    EXPECT_EQ(Run(cmd::OneSamplePeakDetection,
                  [&](Form& f) {
                    FillOneSample(f);
                    c.fill(f);
                  }),
              std::nullopt)
        << c.label;
    const Args arguments = ToolCalls().back().arguments;
    // Worked example: 26 arguments form 13 pairs, and the last five pairs start at index 16, which
    // is the tail compared here.
    ASSERT_EQ(arguments.size(), 26u) << c.label;
    EXPECT_EQ(Args(arguments.begin() + 16, arguments.end()),
              (Args{"-br", c.changed[0], "-ssf", c.changed[1], "-cf", c.changed[2], "-cr",
                    c.changed[3], "-z", c.changed[4]}))
        << c.label;
  }
}

TEST_F(PeakDetection, OneSampleChecksInOrderBeforeWritingAnything) {
  // The settings are bound only to check that a failed check stores nothing.
  project.settings().Bind(scratch.path() + "p.kvs.dd");
  // A region field switched to an external file with an empty path fails the same way as no
  // selection. The output folder is checked before the title, and the title alone does not satisfy
  // the first check.
  const std::vector<std::pair<std::function<void(Form&)>, std::string>> cases = {
      {[](Form& f) { f["ProjectTitle"].text = "p1"; }, "Please specify a BAR file!"},
      {[](Form& f) { f["RegionFile"].number = 1; }, "Please specify a BAR file!"},
      {[&](Form& f) { f["RegionFile"].item = chip; }, "Please specify an output file!"},
      {[&](Form& f) {
         f["RegionFile"].item = chip;
         f["ExportFolder"].text = PickedFolder();
       },
       "Please specify a project title!"},
  };
  for (const auto& [fill, message] : cases) EXPECT_EQ(Run(cmd::OneSamplePeakDetection, fill), message);
  EXPECT_TRUE(ToolCalls().empty());
  // No session file is written when a check fails.
  EXPECT_TRUE(std::filesystem::is_empty(installation.sessionsFolder));
  EXPECT_EQ(ReadFile(scratch.path() + "p.kvs.dd"), "") << "nothing stored yet";
}

// --- Two samples ---

TEST_F(PeakDetection, TwoSampleRunsInTheExportFolderAndAddsSevenSignals) {
  // No default genome is set here, so the session contains only result tracks, as
  // SessionFilesWithoutADefaultGenomeHoldOnlyTheResultTracks shows.
  project.SetCurrentItem(chip);
  EXPECT_EQ(Run(cmd::TwoSamplePeakDetection,
                [&](Form& form) {
                  EXPECT_EQ(form["PosRegionFile"].item, chip);
                  EXPECT_EQ(form["NegRegionFile"].item, chip) << "both lists preselect the current item";
                  FillTwoSample(form);
                }),
            std::nullopt);

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "reads_peaks_2s");
  // Real numbers are passed with six decimals, and the default options produce -t 1 and a trailing
  // -e 1.
  EXPECT_EQ(calls[0].arguments,
            (Args{"-i", chip->filePath, "-n", control->filePath, "-d", exportFolder, "-o", "p2", "-t",
                  "1", "-w", "100", "-s", "25", "-f", work + "x.txt.fdr", "-c", "0.100000", "-m", "10",
                  "-p", "0.500000", "-g", "0", "-l", "0", "-br", "0", "-ssf", "0", "-cf", "10", "-cr",
                  "10", "-z", "0", "-e", "1"}));
  // The tool runs in the current folder, but the command log goes to the export folder, so no log
  // appears in the current folder.
  EXPECT_EQ(calls[0].folder + "/", work) << "the tool itself runs in the current folder";
  EXPECT_NE(ReadFile(exportFolder + "commands.log").find("reads_peaks_2s"), std::string::npos)
      << "the export folder is the working folder";
  EXPECT_FALSE(std::filesystem::exists(work + "commands.log"));

  const std::string prefix = exportFolder + "p2";
  EXPECT_EQ(project.defaultBrowserSession()->filePath, SessionFile("p2"));
  Args names;
  for (const CItem* signal : project.AllBarSignals()) names.push_back(signal->name);
  // The signals added by the command follow the two inputs in the order positive, negative, then
  // the log2 fold change.
  EXPECT_EQ(names, (Args{"chip reads.bar", "input.bar", "p2.pos.bar", "p2_F.pos.bar", "p2_R.pos.bar",
                         "p2.neg.bar", "p2_F.neg.bar", "p2_R.neg.bar", "p2.log2fc.bar"}));
  EXPECT_EQ(project.AllBarSignals().back()->filePath, prefix + ".log2fc.bar");
  ASSERT_EQ(project.RegionsCOD().size(), 1u);
  EXPECT_EQ(project.RegionsCOD()[0]->name, "p2.cod");
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.tables[0].path, prefix + ".cod");
}

TEST_F(PeakDetection, TwoSampleOptionsReachTheCommandLine) {
  struct Case {
    const char* label;
    std::function<void(Form&)> fill;
    std::vector<std::pair<std::string, std::string>> expected;  // option and its value
  };
  const std::vector<Case> cases = {
      {"two-sided test", [](Form& f) { f["TwoSide"].number = 1; }, {{"-t", "0"}, {"-e", "1"}}},
      // A multiplier equal to W is left out.
      {"multiplier equal to W", [](Form& f) { f["nWC"].number = 100; }, {{"-t", "1"}}},
      {"multiplier and W", [](Form& f) {
         f["nW"].number = 200;
         f["nWC"].number = 3;
       },
       {{"-w", "200"}, {"-e", "3"}}},
      {"reals and refinement", [](Form& f) {
         f["dC"].real = 0.05;
         f["dP"].real = 0.25;
         f["BRefine"].number = 1;
         f["BRefineExtension"].number = 20;
       },
       {{"-c", "0.050000"}, {"-p", "0.250000"}, {"-br", "20"}, {"-e", "1"}}},
  };
  for (const auto& c : cases) {
    StartFromDefaults();
    EXPECT_EQ(Run(cmd::TwoSamplePeakDetection,
                  [&](Form& f) {
                    FillTwoSample(f);
                    c.fill(f);
                  }),
              std::nullopt)
        << c.label;
    // Each expected pair is looked up by its option name, so a case names only the values it
    // changes.
    const Args arguments = ToolCalls().back().arguments;
    const bool withMultiplier =
        std::any_of(c.expected.begin(), c.expected.end(), [](const auto& e) { return e.first == "-e"; });
    // Whenever -e is present it is the final pair, at index 36 of 38 arguments.
    ASSERT_EQ(arguments.size(), withMultiplier ? 38u : 36u) << c.label;
    if (withMultiplier) {
      EXPECT_EQ(arguments[36], "-e") << "the multiplier comes last";
    } else {
      EXPECT_EQ(std::find(arguments.begin(), arguments.end(), "-e"), arguments.end());
    }
    for (const auto& [option, value] : c.expected) {
      const auto at = std::find(arguments.begin(), arguments.end(), option);
      ASSERT_NE(at, arguments.end()) << c.label << " " << option;
      EXPECT_EQ(*(at + 1), value) << c.label << " " << option;
    }
  }
}

// A selection that is missing is reported for both lists before the emptiness of an external path
// is considered. The folder, title, file-name and FDR checks then follow in that order.
TEST_F(PeakDetection, TwoSampleChecksBothSelectionsBeforeEitherPath) {
  const char* positive = "Please specify a positive BAR file!";
  const char* negative = "Please specify a negative BAR file!";
  // Switches a field to an external file and sets its path.
  auto external = [](Field& f, const std::string& path) {
    f.number = 1;
    f.text = path;
  };
  const std::vector<std::pair<std::function<void(Form&)>, std::string>> cases = {
      {[](Form&) {}, positive},
      {[&](Form& f) { f["PosRegionFile"].item = chip; }, negative},
      // An empty external positive path is reported only after the
      // negative selection.
      {[&](Form& f) { external(f["PosRegionFile"], ""); }, negative},
      {[&](Form& f) {
         // With the negative sample selected, the empty external positive path is now the first
         // failure.
         external(f["PosRegionFile"], "");
         f["NegRegionFile"].item = control;
       },
       positive},
      {[&](Form& f) {
         f["PosRegionFile"].item = chip;
         external(f["NegRegionFile"], "");
       },
       negative},
      {[&](Form& f) {
         FillTwoSample(f);
         f["ExportFolder"].text.clear();
       },
       "Please specify an output file!"},
      {[&](Form& f) {
         FillTwoSample(f);
         f["ProjectTitle"].text.clear();
       },
       "Please specify a project title!"},
      {[&](Form& f) {
         // An invalid title is reported before the missing FDR file.
         FillTwoSample(f, "a/b");
         f["FDRFile"].text.clear();
       },
       "Please specify a title that can be used as a file name!"},
      {[&](Form& f) {
         FillTwoSample(f);
         f["FDRFile"].text.clear();
       },
       "Please specify a FDR file!"},
  };
  for (const auto& [fill, message] : cases) EXPECT_EQ(Run(cmd::TwoSamplePeakDetection, fill), message);
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_TRUE(std::filesystem::is_empty(installation.sessionsFolder));
}

// --- Both ---

TEST_F(PeakDetection, SessionFilesWithoutADefaultGenomeHoldOnlyTheResultTracks) {
  // Neither run has a default genome, and the titles differ from the tools' p1 and p2 files, so
  // the sessions are named after the titles while the fake tools still create their p1 and p2
  // files.
  ASSERT_EQ(Run(cmd::OneSamplePeakDetection, [&](Form& f) { FillOneSample(f, "one"); }), std::nullopt);
  ASSERT_EQ(Run(cmd::TwoSamplePeakDetection, [&](Form& f) { FillTwoSample(f, "two"); }), std::nullopt);
  const std::string one = exportFolder + "one";
  EXPECT_EQ(ReadFile(SessionFile("one")),
            Head(4) + Track(1, "chip reads.bar", chip->filePath) + Track(2, "one_W", one + ".bar") +
                Track(3, "one_FW", one + "_F.bar") + Track(4, "one_RW", one + "_R.bar"));
  const std::string two = exportFolder + "two";
  // Two-sample tracks are written in the order positive input, positive results, negative input,
  // negative results, then the fold change; their titles use _pos and _neg.
  const std::string twoTracks =
      Track(1, "chip reads.bar", chip->filePath) + Track(2, "two_pos_W", two + ".pos.bar") +
      Track(3, "two_pos_FW", two + "_F.pos.bar") + Track(4, "two_pos_RW", two + "_R.pos.bar") +
      Track(5, "input.bar", control->filePath) + Track(6, "two_neg_W", two + ".neg.bar") +
      Track(7, "two_neg_FW", two + "_F.neg.bar") + Track(8, "two_neg_RW", two + "_R.neg.bar") +
      Track(9, "two_log2fc", two + ".log2fc.bar");
  EXPECT_EQ(ReadFile(SessionFile("two")), Head(9) + twoTracks);

  // With a default genome the genome's tracks follow, counted.
  AddBrowserGenome();
  ASSERT_EQ(Run(cmd::TwoSamplePeakDetection, [&](Form& f) { FillTwoSample(f, "two"); }), std::nullopt);
  // Worked example: nine result tracks plus three genome tracks give 12, and the genome tracks are
  // numbered from 10.
  EXPECT_EQ(ReadFile(SessionFile("two")), Head(12) + twoTracks + GenomeTracks(10));
}

TEST_F(PeakDetection, ATitleThatCannotNameAFileKeepsTheDialogOpen) {
  // A title is a file name in the sessions folder: it cannot lead out of it.
  for (const std::string title : {"../escaped", "sub/p", "a\\b", "say \"x\""}) {
    for (const int id : {cmd::OneSamplePeakDetection, cmd::TwoSamplePeakDetection}) {
      EXPECT_EQ(Run(id,
                    [&](Form& f) {
                      if (id == cmd::OneSamplePeakDetection) FillOneSample(f, title);
                      if (id == cmd::TwoSamplePeakDetection) FillTwoSample(f, title);
                    }),
                "Please specify a title that can be used as a file name!")
          << title;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(installation.sessionsFolder + "../escaped.ini"));
  EXPECT_TRUE(std::filesystem::is_empty(installation.sessionsFolder));
  // The title is rejected as a check result rather than as a platform message, so the dialog stays
  // open.
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(ToolCalls().empty());
}

TEST_F(PeakDetection, ASessionThatCannotBeWrittenIsReportedAndTheToolStillRuns) {
  // With the sessions folder gone the session file cannot be written. Each command reports this
  // once and goes on to run its tool.
  std::filesystem::remove_all(installation.sessionsFolder);
  const std::vector<std::string> cannot = {"Cannot write parameter settings to argument file!"};
  EXPECT_EQ(Run(cmd::OneSamplePeakDetection, [&](Form& f) { FillOneSample(f); }), std::nullopt);
  EXPECT_EQ(platform.messages, cannot);
  EXPECT_EQ(Run(cmd::TwoSamplePeakDetection, [&](Form& f) { FillTwoSample(f); }), std::nullopt);
  EXPECT_EQ(platform.messages, std::vector<std::string>(2, cannot[0]));

  EXPECT_EQ(ToolCalls().size(), 2u);
  EXPECT_TRUE(project.BrowserSessions().empty()) << "the missing sessions are not added";
  EXPECT_EQ(project.defaultBrowserSession(), nullptr);
  // Two inputs plus three one-sample results plus seven two-sample results.
  EXPECT_EQ(project.AllBarSignals().size(), 2u + 3u + 7u);
  ASSERT_EQ(project.RegionsCOD().size(), 2u);
  EXPECT_EQ(project.RegionsCOD()[1]->filePath, exportFolder + "p2.cod");
  EXPECT_EQ(platform.tables.size(), 2u);
}

TEST_F(PeakDetection, AFailedRunAddsNothingButLeavesTheSession) {
  // Every tool now exits with code 2 and prints a line.
  korvan::testing::WriteFakeToolConf(tools, "exit=2\nstdout=no reads\n");
  EXPECT_EQ(Run(cmd::OneSamplePeakDetection, [&](Form& f) { FillOneSample(f); }), std::nullopt);
  // The error combines the command-failure text with the tool's output.
  EXPECT_EQ(platform.errors,
            std::vector<std::string>{CommandFailedText(2, "reads_peaks") + "\nno reads\n"});
  // The session file stays on disk even though the run failed, but it is not added to the project
  // and no result is added either.
  EXPECT_TRUE(std::filesystem::exists(SessionFile("p1")));
  EXPECT_TRUE(project.BrowserSessions().empty());
  EXPECT_EQ(project.defaultBrowserSession(), nullptr);
  EXPECT_EQ(project.AllBarSignals().size(), 2u);
  EXPECT_TRUE(project.RegionsCOD().empty());
  EXPECT_TRUE(platform.tables.empty());
}

TEST_F(PeakDetection, SettingsAreStoredAfterOkAndComeBackAtTheNextOpening) {
  // Settings are read back from this file to check what OK stores.
  project.settings().Bind(scratch.path() + "p.kvs.dd");
  const std::string settings = scratch.path() + "p.kvs.dd";
  EXPECT_EQ(Run(cmd::TwoSamplePeakDetection,
                [&](Form& f) {
                  FillTwoSample(f);
                  f["NegRegionFile"].number = 1;
                  f["NegRegionFile"].text = work + "neg.bar";
                  f["dC"].real = 0.05;
                  f["nWC"].number = 2;
                  f["TwoSide"].number = 1;
                }),
            std::nullopt);
  // Each region is stored as a type with the name of its list item; an external path is stored as
  // well, under a 0 suffix. Every option is stored, including those left at their defaults.
  EXPECT_EQ(ReadFile(settings),
            "[HTSPeakDetectionTwoSamp]\nPosRegionType=0\nPosRegionDD=chip reads.bar\n"
            "NegRegionType=1\nNegRegionDD=input.bar\nNegRegionFile0=" + work + "neg.bar\n"
            "ExportFolder0=" + exportFolder + "\nProjectTitle0=p2\nFDRFile0=" + work + "x.txt.fdr\n"
            "dC=0.050000\ndP=0.500000\nnW=100\nnWC=2\nnM=10\nnS=25\nnG=0\nnL=0\nUseShift=0\n"
            "TwoSide=1\nBRefine=0\nBRefineExtension=0\nSSFilter=0\nCF=10\nCR=10\n");

  project.SetCurrentItem(chip);
  Run(cmd::TwoSamplePeakDetection, [&](Form& f) {
    // The stored list choice is restored even though the current item is chip.
    EXPECT_EQ(f["NegRegionFile"].item, control) << "the stored name wins over the current item";
    EXPECT_EQ(f["NegRegionFile"].number, 1);
    EXPECT_EQ(f["ExportFolder"].text, exportFolder);
    EXPECT_EQ(f["dC"].real, 0.05);
    EXPECT_EQ(f["TwoSide"].number, 1);
    // Clearing the title makes the dialog fail a check, which ends the run without calling the
    // tool.
    f["ProjectTitle"].text.clear();  // cancel by failing a check
  });

  // The one-sample dialog stores its values under its own settings, and the next opening restores
  // them.
  ASSERT_EQ(Run(cmd::OneSamplePeakDetection,
                [&](Form& f) {
                  FillOneSample(f);
                  f["RegionFile"].item = control;
                  f["nC"].number = 7;
                  f["SSFilter"].number = 1;
                }),
            std::nullopt);
  Run(cmd::OneSamplePeakDetection, [&](Form& f) {
    EXPECT_EQ(f["RegionFile"].item, control);
    EXPECT_EQ(f["ProjectTitle"].text, "p1");
    EXPECT_EQ(f["nC"].number, 7);
    EXPECT_EQ(f["SSFilter"].number, 1);
    f["ExportFolder"].text.clear();
  });
}

}  // namespace
}  // namespace korvan
