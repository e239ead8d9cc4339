/*
 * Tests two property-sheet commands on tiling datasets: quantile normalisation of Affymetrix CEL
 * files against their BPMAP libraries, and Tarnel peak detection on BAR datasets. The fixture
 * builds datasets in the project from Sample rows, and RunSheet drives a command through the same
 * flow the window and korvan-cli use, keeping the flow's outcome in outcome. MakesFiles tells the
 * fake tools which result files to create, so a test can decide which results exist when a run
 * ends. The checks cover the argument, session and dataset files that are written, the tool call,
 * what joins the project, choices that derive other fields, and refusals that stop a run before
 * anything is written.
 */
#include <filesystem>

#include "command_fixture.h"
#include "commands/command_ids.h"
#include "commands/output_check.h"
#include "commands/workspace_guard.h"
#include "runner/run_command.h"
#include "text/text.h"

namespace korvan {
namespace {

using testing::CommandTest;
using testing::ReadFile;
using Args = std::vector<std::string>;

// One sample of a dataset: its alias, its group number, and one file for each library, in library
// order.
struct Sample {
  std::string alias;
  int group;
  Args files;  // one per library
};

class TilingCommand : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Both tools are installed for every test in the suite, so each sheet can run without further
    // setup.
    InstallTool("array_import");
    InstallTool("array_peaks");
  }

  CAffyTilingArrayExpItem* AddAffyDataset(const std::string& name, const Args& libraries,
                                          const std::vector<Sample>& samples, int groups) {
    // arrayCount is the number of libraries times the number of samples, for example 2 × 2 = 4 CEL
    // files for affy1 in the import test. Libraries are numbered from 1 in the order given.
    auto dataset = std::make_unique<CAffyTilingArrayExpItem>(name);
    dataset->bpmapFolder = scratch.Folder("bpmap");
    dataset->celFolder = scratch.Folder("cel files");
    dataset->libraryCount = static_cast<int>(libraries.size());
    dataset->sampleCount = static_cast<int>(samples.size());
    dataset->arrayCount = dataset->libraryCount * dataset->sampleCount;
    dataset->groupCount = groups;
    dataset->removable = 1;
    int index = 0;
    for (const std::string& library : libraries) {
      dataset->bpmapList().AppendNew(types::BPMAP, library, dataset->bpmapFolder + library)->index =
          ++index;
    }
    FillSamples(dataset->celList(), types::CELVEC, types::CEL, dataset->celFolder, samples);
    // The raw pointer is taken before ownership moves to the project, which then keeps the dataset
    // alive for the test.
    auto* added = dataset.get();
    project.AddItem(std::move(dataset));
    return added;
  }

  CBARTilingArrayExpItem* AddBarDataset(const std::string& name, int libraries,
                                        const std::vector<Sample>& samples, int groups) {
    // All BAR files sit in one "bar files" folder; the sample rows decide how they are grouped.
    auto dataset = std::make_unique<CBARTilingArrayExpItem>(name);
    dataset->barFolder = scratch.Folder("bar files");
    dataset->libraryCount = libraries;
    dataset->sampleCount = static_cast<int>(samples.size());
    dataset->arrayCount = libraries * dataset->sampleCount;
    dataset->groupCount = groups;
    dataset->removable = 1;
    FillSamples(dataset->barList(), types::BARVEC, types::BAR, dataset->barFolder, samples);
    auto* added = dataset.get();
    project.AddItem(std::move(dataset));
    return added;
  }

  // The four samples of two libraries in two groups of the peak detection
  // examples.
  CBARTilingArrayExpItem* AddFourSamples() {
    // 2 libraries × 4 samples gives 8 BAR files, with c1 and c2 in group 1 and t1 and t2 in group
    // 2.
    return AddBarDataset("norm1", 2,
                         {{"c1", 1, {"c1_1.bar", "c1_2.bar"}},
                          {"c2", 1, {"c2_1.bar", "c2_2.bar"}},
                          {"t1", 2, {"t1_1.bar", "t1_2.bar"}},
                          {"t2", 2, {"t2_1.bar", "t2_2.bar"}}},
                         2);
  }

  // Opens the sheet, lets the test fill it as a person would (the command
  // hears of each chosen value) and confirms it: on the shown page as the
  // window does, or every page in order as korvan-cli does.
  std::optional<std::string> RunSheet(int id, const std::function<void(Command&, Form&)>& fill,
                                      std::optional<int> shownPage = std::nullopt) {
    // fill runs inside the flow's confirm step, after the form is prepared, so a test can read
    // defaults and call FieldChanged as a click would. The step accepts only when ConfirmForm
    // returns no failure.
    auto command = CreateCommand(id);
    std::optional<std::string> failure;
    outcome = RunCommandFlow(*command, Context(), [&](Command& running, Form& form) {
      if (fill) fill(running, form);
      failure = ConfirmForm(running, form, Context(), shownPage);
      return !failure.has_value();
    });
    // nullopt means every page check passed; whether the run itself succeeded is read from
    // outcome.
    return failure;
  }

  // Overwritten by every RunSheet; Cancelled stands only until the first run.
  CommandOutcome outcome = CommandOutcome::Cancelled;

  // The tools write these files as their results.
  void MakesFiles(const Args& files) {
    // One "create=" line per file; the fake tool creates them, and any result not named here is
    // left missing.
    std::string conf;
    for (const std::string& file : files) conf += "create=" + file + "\n";
    testing::WriteFakeToolConf(tools, conf);
  }

 private:
  // Each sample becomes a group CItemVec whose index is the sample's group number; its files are
  // numbered 1, 2, ... by library and point into folder.
  static void FillSamples(CItemVec& list, TypeCode groupType, TypeCode fileType,
                          const std::string& folder, const std::vector<Sample>& samples) {
    for (const Sample& sample : samples) {
      auto* group = list.Append(std::make_unique<CItemVec>(groupType, sample.alias));
      group->index = sample.group;
      int library = 0;
      for (const std::string& file : sample.files) {
        group->AppendNew(fileType, file, folder + file)->index = ++library;
      }
    }
  }
};

// Chooses a value as a click would: set, then the command derives what
// follows from it.
void Choose(Command& command, Form& form, const std::string& key, int number) {
  form[key].number = number;
  // Without the FieldChanged call the fields that follow from the choice would keep their old
  // values.
  command.FieldChanged(key, form);
}

void ChooseDataset(Command& command, Form& form, CItem* dataset) {
  form["Dataset"].item = dataset;
  // Picks a dataset the way a click does, so the command refills the group texts and counts from
  // it.
  command.FieldChanged("Dataset", form);
}

// --- Quantile (CEL+BPMAP) ---

TEST_F(TilingCommand, ImportWritesItsFilesRunsAndMergesTheBarDataset) {
  CAffyTilingArrayExpItem* affy =
      AddAffyDataset("affy1", {"Hs35b_P01R.bpmap", "Hs35b_P02R.bpmap"},
                     {{"chip", 1, {"a.CEL", "b.CEL"}}, {"input", 2, {"c.cel", "d.cel"}}}, 2);
  project.SetCurrentItem(affy);
  const std::string out = scratch.Folder("out dir");
  // One BAR for each CEL, named after the CEL file with ".bar" added, in the output folder.
  MakesFiles({out + "a.CEL.bar", out + "b.CEL.bar", out + "c.cel.bar", out + "d.cel.bar"});
  EXPECT_EQ(RunSheet(cmd::QuantileCelBpmap,
                     [&](Command&, Form& form) {
                       EXPECT_EQ(form["Dataset"].item, affy) << "the current dataset is chosen";
                       form["OutputBase"].text = out + "norm1";
                     }),
            std::nullopt);

  // The argument file records the dataset's folders, the output folder as the working directory,
  // every library and sample in order, and the form's defaults for the options.
  EXPECT_EQ(ReadFile(out + "norm1_arg.txt"),
            "[Project title] =norm1\n"
            "[CEL directory] =" + affy->celFolder + "\n"
            "[BPMAP directory] =" + affy->bpmapFolder + "\n"
            "[Working directory] =" + out + "\n"
            "[No. of Libraries] = 2\n"
            "[Libraries]\nHs35b_P01R.bpmap\nHs35b_P02R.bpmap\n"
            "[No. of Samples] = 2\n"
            "[Arrays]\n>chip\na.CEL\nb.CEL\n>input\nc.cel\nd.cel\n"
            "[Remove masked cells in the CEL files] (1:yes; 0:no) = 0\n"
            "[Remove outlier cells in the CEL files] (1:yes; 0:no) = 0\n"
            "[Apply normalization before computing intensity] (1:yes; 0:no) = 1\n"
            "[Truncation lower bound before normalization] = 1.000000\n"
            "[Take log2 transformation before normalization] (1:yes; 0:no) = 1\n"
            "[How to compute intensity] (0: PM only, 1: PM-MM) = 0\n"
            "[Truncation lower bound after intensity computation] = -1000000.000000\n"
            "[Take log2 transformation after intensity computation] (1:yes; 0:no) = 0\n"
            "[Output mode] (0: multiple BAR, 1: single BAR, 2: single TXT) = 0\n");
  // The dataset file lists each sample's BAR files by the index of its library, and gives the
  // folder once.
  EXPECT_EQ(ReadFile(out + "norm1.kvs"),
            "[item1]\ntype=bartilingexp\nitem_name=norm1\nbar_folder=" + out +
                "\nlib_num=2\nsample_num=2\ngroup_num=2\n"
                "sample_alias_1=chip\nsample_group_1=1\nbar_file_1_1=a.CEL.bar\nbar_file_1_2=b.CEL.bar\n"
                "sample_alias_2=input\nsample_group_2=2\nbar_file_2_1=c.cel.bar\nbar_file_2_2=d.cel.bar\n");

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "array_import");
  // The path holds the blank of "out dir", yet it reaches the tool as one argument and is quoted
  // in the log.
  EXPECT_EQ(calls[0].arguments, Args{out + "norm1_arg.txt"}) << "one argument despite the blank";
  EXPECT_NE(ReadFile(work + "commands.log").find("\"" + out + "norm1_arg.txt\""), std::string::npos);

  // The argument file itself joins the project as a text table.
  const auto texts = project.TextTables();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->name, "norm1_arg.txt");
  EXPECT_EQ(texts[0]->filePath, out + "norm1_arg.txt");
  const auto bars = project.BarDatasets();
  ASSERT_EQ(bars.size(), 1u);
  const auto& merged = static_cast<const CBARTilingArrayExpItem&>(*bars[0]);
  EXPECT_EQ(merged.name, "norm1");
  EXPECT_EQ(merged.groupCount, 2);
  ASSERT_EQ(merged.barList().children.size(), 2u);
  // The second sample, input, keeps its group index of 2 after the merge.
  const auto& input = static_cast<const CItemVec&>(*merged.barList().children[1]);
  EXPECT_EQ(input.name, "input");
  EXPECT_EQ(input.index, 2);
  ASSERT_EQ(input.children.size(), 2u);
  EXPECT_EQ(input.children[1]->filePath, out + "d.cel.bar");
  EXPECT_TRUE(std::filesystem::exists(out + "norm1.kvs")) << "the dataset file stays";
  EXPECT_EQ(outcome, CommandOutcome::Done);
}

TEST_F(TilingCommand, ImportOptionsReachTheArgumentFile) {
  AddAffyDataset("affy1", {"l.bpmap"}, {{"s", 1, {"a.cel"}}}, 1);
  EXPECT_EQ(RunSheet(cmd::QuantileCelBpmap,
                     [&](Command&, Form& form) {
                       form["Dataset"].item = project.AffyDatasets()[0];
                       form["OutputBase"].text = work + "n";
                       form["RemoveMasked"].number = 1;
                       form["RemoveOutliers"].number = 1;
                       form["Normalize"].number = 0;
                       form["LowerBefore"].real = 2.5;
                       form["Log2Before"].number = 0;
                       form["Intensity"].number = 1;
                       form["LowerAfter"].real = 0.25;
                       form["Log2After"].number = 1;
                       form["OutputMode"].number = 2;
                     }),
            std::nullopt);
  const std::string text = ReadFile(work + "n_arg.txt");
  const std::string tail = text.substr(text.find("[Remove masked"));
  EXPECT_EQ(tail,
            "[Remove masked cells in the CEL files] (1:yes; 0:no) = 1\n"
            "[Remove outlier cells in the CEL files] (1:yes; 0:no) = 1\n"
            "[Apply normalization before computing intensity] (1:yes; 0:no) = 0\n"
            "[Truncation lower bound before normalization] = 2.500000\n"
            "[Take log2 transformation before normalization] (1:yes; 0:no) = 0\n"
            "[How to compute intensity] (0: PM only, 1: PM-MM) = 1\n"
            "[Truncation lower bound after intensity computation] = 0.250000\n"
            "[Take log2 transformation after intensity computation] (1:yes; 0:no) = 1\n"
            "[Output mode] (0: multiple BAR, 1: single BAR, 2: single TXT) = 2\n");
}

// A tool that fails, and one that succeeds having written only one of its
// two BAR files: either way nothing of the run joins the project.
TEST_F(TilingCommand, ImportAddsNothingWhenTheToolFailsOrLeavesABarFileUnwritten) {
  AddAffyDataset("affy1", {"l1.bpmap", "l2.bpmap"}, {{"s", 1, {"a.cel", "b.cel"}}}, 1);
  struct Case {
    std::string conf;
    std::string error;
  };
  // The first case fails with exit 3; in the second the tool succeeds but creates only a.cel.bar,
  // so b.cel.bar is reported missing.
  for (const Case& c : {Case{"exit=3\n", CommandFailedText(3, "array_import")},
                        Case{"create=" + work + "a.cel.bar\n", OutputsMissingText({work + "b.cel.bar"})}}) {
    SCOPED_TRACE(c.conf);
    testing::WriteFakeToolConf(tools, c.conf);
    // The errors and the refresh count are reset so each case is checked on its own.
    platform.errors.clear();
    platform.refreshes = 0;
    EXPECT_EQ(RunSheet(cmd::QuantileCelBpmap,
                       [&](Command&, Form& form) {
                         form["Dataset"].item = project.AffyDatasets()[0];
                         form["OutputBase"].text = work + "n";
                       }),
              std::nullopt);
    EXPECT_EQ(outcome, CommandOutcome::ToolFailed);
    EXPECT_EQ(platform.errors, Args{c.error});
    // The argument file stays on disk but does not join the project, and neither does the dataset.
    EXPECT_TRUE(project.TextTables().empty()) << "not even its argument file";
    EXPECT_TRUE(project.BarDatasets().empty());
    EXPECT_TRUE(std::filesystem::exists(work + "n_arg.txt"));
    EXPECT_EQ(platform.refreshes, 1);
  }
}

// Its dataset file is BASE.kvs: a base that makes it the project's own
// workspace file is refused before anything is written.
TEST_F(TilingCommand, ImportRefusesABaseThatWouldWriteOverTheWorkspaceFile) {
  AddAffyDataset("affy1", {"l.bpmap"}, {{"s", 1, {"a.cel"}}}, 1);
  project.filePath = scratch.Write("work dir/study.kvs", "[item1]\n");
  // "study" is refused because its BASE.kvs is the workspace file, and "study.kvs" is refused as
  // well.
  for (const std::string& base : {work + "study", work + "study.kvs"}) {
    SCOPED_TRACE(base);
    EXPECT_EQ(RunSheet(cmd::QuantileCelBpmap,
                       [&](Command&, Form& form) {
                         form["Dataset"].item = project.AffyDatasets()[0];
                         form["OutputBase"].text = base;
                       }),
              Sprintf(kWritesOverWorkspace, base.c_str(), project.filePath.c_str()));
  }
  // The workspace file keeps its content, no tool runs, and no argument file is written.
  EXPECT_EQ(ReadFile(project.filePath), "[item1]\n");
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_FALSE(std::filesystem::exists(work + "study_arg.txt"));
}

// --- Peak Detection (Tarnel) ---

class TarnelRun : public TilingCommand {
 protected:
  // AddFourSamples: 2 libraries and 4 samples in 2 groups; out is the "res" folder.
  CBARTilingArrayExpItem* dataset = nullptr;
  std::string out;

  void SetUp() override {
    TilingCommand::SetUp();
    dataset = AddFourSamples();
    out = scratch.Folder("res");
  }

  std::string Session(const std::string& title) {
    // The session is written in the installation's sessions folder, named after the output base.
    return ReadFile(installation.sessionsFolder + title + ".ini");
  }
};

// The expected text of one signal track of a session.
std::string Track(int number, const std::string& title, const std::string& file) {
  return Sprintf("[track%d]\ntitle=%s\ntype=signal\nsrc_filename=%s\n", number, title.c_str(),
                 file.c_str());
}

// The expected session head with its number of tracks.
std::string Head(int tracks) {
  return Sprintf("[session]\ntype=genome\n[genome]\nnum_tracks=%d\nregion=chr1:1-1000\n", tracks);
}

TEST_F(TarnelRun, WritesItsThreeFilesRunsAndAddsSessionRegionsAndSignals) {
  project.SetCurrentItem(dataset);
  const std::string p = out + "run1";
  // With Method 1, each library gives an fc and an hmm BAR file, plus one region list for all of
  // them.
  MakesFiles({p + "_1.fc.bar", p + "_1.hmm.bar", p + "_2.fc.bar", p + "_2.hmm.bar", p + "_all.cod"});
  EXPECT_EQ(RunSheet(cmd::TilingPeakDetection,
                     [&](Command& command, Form& form) {
                       EXPECT_EQ(form["Dataset"].item, dataset);
                       Choose(command, form, "Method", 1);
                       form["OutputBase"].text = out + "run1";
                     }),
            std::nullopt);

  // Each BAR by its full path, in the dataset's own folder.
  const std::string bars = dataset->barFolder;
  // Each BAR is written with its full path under its sample, and samples are prefixed by their
  // group, as in "1->c1". The group texts the dataset gave, "1 2", follow their counts of 1.
  EXPECT_EQ(ReadFile(out + "run1_arg.txt"),
            "[Comparison Type] (1: One Sample; 2: Two Sample; 3: Multiple Sample) = 2\n"
            "[Working Directory] = " + out + "\n"
            "[Project Title] = run1\n"
            "[No. of Libraries] = 2\n"
            "[No. of Samples] = 4\n"
            "[No. of Groups] = 2\n"
            "[Data]\n1->c1\n" + bars + "c1_1.bar\n" + bars + "c1_2.bar\n1->c2\n" + bars + "c2_1.bar\n" + bars +
            "c2_2.bar\n2->t1\n" + bars + "t1_1.bar\n" + bars + "t1_2.bar\n2->t2\n" + bars + "t2_1.bar\n" + bars +
            "t2_2.bar\n"
            "[Patterns of Interest]\n1>2\n"
            "[Masking Bad Data Points] (0:No, 1:Yes) = 0\n"
            "[Truncation Lower Bound] = -1000000.000000\n"
            "[Truncation Upper Bound] = 1000000.000000\n"
            "[Transformation] (0: Identity; 1: log2; 2: logit; 3: exp(x)/1+exp(x)) = 0\n"
            "[Common Variance Groups] = 1\n1 2\n\n"
            "[Method to Combine Neighboring Probes] (0:HMM, 1:MA) = 0\n"
            "[Method to Compute FDR] (0: Estimate from Left Tail; 1: Permutation Test; 2: UMS; "
            "3: No FDR) = 0\n"
            "[W] = 5\n"
            "[Window Boundary] = 300\n"
            "[Standardize MA Statistics] (0:No; 1:Yes) = 1\n"
            "[Region Boundary Cutoff, MA>] = 3.000000\n"
            "[Expected Hybridization Length] = 28\n"
            "[Posterior Probability Cutoff, P>] = 0.500000\n"
            "[G0 Selection Criteria, p%] = 0.010000\n"
            "[G1 Selection Criteria, q%] = 0.050000\n"
            "[Selection Offset] = 1\n"
            "[Grid Size] = 1000\n"
            "[Number of Permutations] = 10\n"
            "[Exchangeable Groups] = 1\n1 2\n\n"
            "[Max Gap within a Region] = 300\n"
            "[Max Run of Insignificant Probes within a Region] = 5\n"
            "[Min Region Length] = 100\n"
            "[Min No. of Significant Probes within a Region] = 5\n");
  // 2 libraries give 2 × 2 = 4 tracks, fc then hmm for each library; with no default genome
  // nothing is added after them.
  EXPECT_EQ(Session("run1"), Head(4) + Track(1, "run1_1.fc", p + "_1.fc.bar") +
                                 Track(2, "run1_1.hmm", p + "_1.hmm.bar") +
                                 Track(3, "run1_2.fc", p + "_2.fc.bar") +
                                 Track(4, "run1_2.hmm", p + "_2.hmm.bar"))
      << "no default genome: exactly 2L tracks";
  // The signal list is named after the method, _hmm here and _ma with the default method, and
  // holds the four BAR files.
  EXPECT_EQ(ReadFile(p + "_hmm.kvs"),
            "[item1]\ntype=bar\nfile_path=" + p + "_1.fc.bar\n[item2]\ntype=bar\nfile_path=" + p +
                "_1.hmm.bar\n[item3]\ntype=bar\nfile_path=" + p +
                "_2.fc.bar\n[item4]\ntype=bar\nfile_path=" + p + "_2.hmm.bar\n");

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "array_peaks");
  EXPECT_EQ(calls[0].arguments, Args{p + "_arg.txt"});
  // The tool runs in the current work folder, not in the output folder.
  EXPECT_EQ(calls[0].folder + "/", work) << "runs in the current folder";

  ASSERT_NE(project.defaultBrowserSession(), nullptr);
  EXPECT_EQ(project.defaultBrowserSession()->name, "run1.ini");
  EXPECT_EQ(project.defaultBrowserSession()->filePath, installation.sessionsFolder + "run1.ini");
  ASSERT_EQ(project.RegionsCOD().size(), 1u);
  EXPECT_EQ(project.RegionsCOD()[0]->filePath, p + "_all.cod");
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.tables[0].path, p + "_all.cod");
  EXPECT_EQ(platform.tables[0].kind, TableKind::COD);
  const auto& signals = project.categoryAt(category::Signals).children;
  ASSERT_EQ(signals.size(), 4u) << "the signal list is merged";
  EXPECT_EQ(signals[0]->name, "run1_1.fc.bar");
  EXPECT_EQ(signals[3]->filePath, p + "_2.hmm.bar");
  EXPECT_TRUE(std::filesystem::exists(p + "_hmm.kvs")) << "the signal list stays";
  // Two refreshes: one from merging the signal list and one at the end of the command.
  EXPECT_EQ(platform.refreshes, 2) << "the merge refreshes, and the command at its end";
}

// A tool that exits 0 having written only some of its results: the run
// fails naming the others, and neither the session nor a table, a region
// list or a signal joins the project.
TEST_F(TarnelRun, ResultsMissingAfterSuccessFailTheRunAndAddNothing) {
  CItem* earlier = AddCod("earlier.cod");
  const std::string p = out + "run1";
  // Only one of five results is created; with the default method the missing ones are the region
  // list, both ma files and the second fc file, in the order the error lists them.
  MakesFiles({p + "_1.fc.bar"});
  EXPECT_EQ(RunSheet(cmd::TilingPeakDetection,
                     [&](Command& command, Form& form) {
                       ChooseDataset(command, form, dataset);
                       form["OutputBase"].text = p;
                     }),
            std::nullopt);
  EXPECT_EQ(outcome, CommandOutcome::ToolFailed);
  EXPECT_EQ(platform.errors, Args{OutputsMissingText(
                                 {p + "_all.cod", p + "_1.ma.bar", p + "_2.fc.bar", p + "_2.ma.bar"})});
  EXPECT_EQ(project.defaultBrowserSession(), nullptr);
  EXPECT_TRUE(project.BrowserSessions().empty());
  // The region list added before the run is the only one left.
  EXPECT_EQ(project.RegionsCOD(), std::vector<CItem*>{earlier});
  EXPECT_TRUE(project.categoryAt(category::Signals).children.empty());
  EXPECT_TRUE(platform.tables.empty()) << "no table of a file that is not there";
}

TEST_F(TarnelRun, SessionEndsWithTheDefaultGenomesTracks) {
  CGenomeDatabaseItem* genome = AddGenome("hg18", "human");
  project.SetDefaultGenome(genome);
  EXPECT_EQ(RunSheet(cmd::TilingPeakDetection,
                     [&](Command& command, Form& form) {
                       ChooseDataset(command, form, dataset);
                       form["OutputBase"].text = out + "run2";
                     }),
            std::nullopt);
  const std::string p = out + "run2";
  // A default genome adds a fifth track, a nucleotide track on the genome's database folder, so
  // the head counts 5.
  EXPECT_EQ(Session("run2"),
            Head(5) + Track(1, "run2_1.fc", p + "_1.fc.bar") + Track(2, "run2_1.ma", p + "_1.ma.bar") +
                Track(3, "run2_2.fc", p + "_2.fc.bar") + Track(4, "run2_2.ma", p + "_2.ma.bar") +
                "[track5]\ntitle=DNA\ntype=nucleotide\nfile_path=" + genome->databaseFolder + "\n");
  EXPECT_TRUE(std::filesystem::exists(p + "_ma.kvs"));
}

TEST_F(TarnelRun, AnOutputBaseWithoutFolderHasNoWorkingDirectory) {
  EXPECT_EQ(RunSheet(cmd::TilingPeakDetection,
                     [&](Command& command, Form& form) {
                       ChooseDataset(command, form, dataset);
                       form["OutputBase"].text = "run3";
                     }),
            std::nullopt);
  const std::string text = ReadFile(work + "run3_arg.txt");
  // With no folder in the base, the working directory is empty and the files are named relative to
  // the current folder.
  EXPECT_NE(text.find("\n[Working Directory] = \n[Project Title] = run3\n"), std::string::npos)
      << text;
  // The session names the signal file without a folder.
  EXPECT_NE(Session("run3").find("src_filename=run3_1.fc.bar\n"), std::string::npos);
}

TEST_F(TarnelRun, GroupTextsAreCleanedWhenTheAdvancedPageIsLeft) {
  struct Case {
    const char* label;
    std::optional<int> shownPage;
    std::string variance, exchangeable;
    std::string expectedVariance, expectedExchangeable;
  };
  // With the first case only page 0 is left, so the typed texts are dropped and the dataset's "1
  // 2" is written. With the second case every page is left: "\n  \t1 2  \r\n   \n" loses its blank
  // lines, its leading blanks and the "\r", keeping the trailing blanks as "1 2  \n".
  const std::vector<Case> cases = {
      {"never visited: the texts the dataset gave", 0, "2 1\n", "x\n", "1 2\n", "1 2\n"},
      {"blank lines and leading blanks go", std::nullopt, "\n  \t1 2  \r\n   \n", " 2 1\n",
       "1 2  \n", "2 1\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunSheet(cmd::TilingPeakDetection,
                       [&](Command& command, Form& form) {
                         ChooseDataset(command, form, dataset);
                         form["OutputBase"].text = out + "g";
                         form["VarianceGroups"].text = c.variance;
                         form["ExchangeableGroups"].text = c.exchangeable;
                       },
                       c.shownPage),
              std::nullopt)
        << c.label;
    const std::string text = ReadFile(out + "g_arg.txt");
    EXPECT_NE(text.find("[Common Variance Groups] = 1\n" + c.expectedVariance + "\n[Method"),
              std::string::npos)
        << c.label << "\n" << text;
    EXPECT_NE(text.find("[Exchangeable Groups] = 1\n" + c.expectedExchangeable + "\n[Max Gap"),
              std::string::npos)
        << c.label << "\n" << text;
  }
}

TEST_F(TarnelRun, ChoicesDeriveTheValuesThatFollowFromThem) {
  auto command = CreateCommand(cmd::TilingPeakDetection);
  project.SetCurrentItem(dataset);
  Form form = PrepareForm(*command, Context());
  // At first the offset is 6, which is the default half window of 5 plus one.
  EXPECT_EQ(form["SelectionOffset"].number, 6) << "the half window plus one at first";
  EXPECT_EQ(form["VarianceGroups"].text, "1 2\n");
  EXPECT_EQ(form["ExchangeableGroups"].text, "1 2\n");

  form["HalfWindowProbes"].number = 7;
  Choose(*command, form, "Method", 0);
  // With the half window set to 7, choosing Method 0 gives an offset of 7 and Method 1 gives 1.
  EXPECT_EQ(form["SelectionOffset"].number, 7) << "MA takes the half window as entered";
  Choose(*command, form, "Method", 1);
  EXPECT_EQ(form["SelectionOffset"].number, 1);

  form["Pattern"].text = "2>1";
  // A typed pattern is kept until a ComparisonType is chosen: 0 then gives "1>0.0" and 2 gives
  // "1>2".
  EXPECT_EQ(form["Pattern"].text, "2>1") << "a typed pattern stays until a radio is clicked";
  Choose(*command, form, "ComparisonType", 0);
  EXPECT_EQ(form["Pattern"].text, "1>0.0");
  Choose(*command, form, "ComparisonType", 2);
  EXPECT_EQ(form["Pattern"].text, "1>2");

  // One library, 3 samples in 3 groups.
  CBARTilingArrayExpItem* three = AddBarDataset(
      "three", 1, {{"a", 1, {"a.bar"}}, {"b", 2, {"b.bar"}}, {"c", 3, {"c.bar"}}}, 3);
  form["VarianceCount"].number = 4;
  form["Dataset"].item = three;
  command->FieldChanged("Dataset", form);
  // Choosing the three-group dataset rewrites the variance text as "1 2 3" and resets both counts
  // to 1, whatever was entered before.
  EXPECT_EQ(form["VarianceGroups"].text, "1 2 3\n");
  EXPECT_EQ(form["VarianceCount"].number, 1);
  EXPECT_EQ(form["ExchangeableCount"].number, 1);
}

TEST_F(TarnelRun, MethodAndFdrEnableTheirBoxes) {
  auto command = CreateCommand(cmd::TilingPeakDetection);
  Form form = PrepareForm(*command, Context());
  const auto enabled = [&](const char* key) { return command->FieldEnabled(form, form[key]); };
  struct Case {
    int method, fdr;
    bool halfWindow, hmm, ums, permutation;
  };
  // From the cases: the half-window boxes are enabled with Method 0 and the HMM boxes with Method
  // 1; the UMS boxes with FDR 2 or Method 1; the permutation boxes only with FDR 1. Pattern is
  // enabled in every case.
  for (const Case& c : {Case{0, 0, true, false, false, false}, Case{0, 1, true, false, false, true},
                        Case{0, 2, true, false, true, false}, Case{1, 3, false, true, true, false},
                        Case{1, 1, false, true, true, true}}) {
    // Set without FieldChanged: FieldEnabled reads the current values directly.
    form["Method"].number = c.method;
    form["FdrMethod"].number = c.fdr;
    const std::string label = Sprintf("method %d fdr %d", c.method, c.fdr);
    for (const char* key : {"HalfWindowProbes", "HalfWindowBp", "Standardize", "MACutoff"}) {
      EXPECT_EQ(enabled(key), c.halfWindow) << label << " " << key;
    }
    for (const char* key : {"ExpectedProbes", "PosteriorCutoff"}) {
      EXPECT_EQ(enabled(key), c.hmm) << label << " " << key;
    }
    for (const char* key : {"Tp", "Tq", "SelectionOffset", "GridSize"}) {
      EXPECT_EQ(enabled(key), c.ums) << label << " " << key;
    }
    for (const char* key : {"Permutations", "ExchangeableCount", "ExchangeableGroups"}) {
      EXPECT_EQ(enabled(key), c.permutation) << label << " " << key;
    }
    EXPECT_TRUE(enabled("Pattern")) << label;
  }
}

// --- Both sheets ---

TEST_F(TilingCommand, PageChecksInTheirOrder) {
  AddAffyDataset("affy1", {"l.bpmap"}, {{"s", 1, {"a.cel"}}}, 1);
  AddFourSamples();
  struct Case {
    const char* label;
    int id;
    std::function<void(Command&, Form&)> fill;
    std::string message;
  };
  // Picks the first candidate dataset the way a click would, so the fields that follow from it are
  // derived.
  const auto dataset = [](Command& command, Form& f) {
    ChooseDataset(command, f, f["Dataset"].candidates.at(0));
  };
  // The import sheet checks its output before the dataset; the peaks sheet checks the dataset,
  // then the output, then the variance groups against their count and then the exchangeable
  // groups.
  const std::vector<Case> cases = {
      {"import: the output first", cmd::QuantileCelBpmap, [](Command&, Form&) {},
       "Please specify a output file!"},
      {"import: then the dataset", cmd::QuantileCelBpmap,
       [&](Command&, Form& f) { f["OutputBase"].text = work + "n"; }, "No data selected!"},
      {"peaks: the dataset first", cmd::TilingPeakDetection, [](Command&, Form&) {},
       "No data selected!"},
      {"peaks: then the output", cmd::TilingPeakDetection, dataset,
       "Please specify a file to save the results!"},
      {"peaks: variance groups against their count", cmd::TilingPeakDetection,
       [&](Command& command, Form& f) {
         dataset(command, f);
         f["OutputBase"].text = work + "p";
         f["VarianceCount"].number = 2;
         // Three non-blank lines against a count of 2.
         f["VarianceGroups"].text = "1\n  \n2\n\n3\n";
       },
       "Please reset variance group or the number of variance group so that they are "
       "consistent!\n"},
      {"peaks: then exchangeable groups", cmd::TilingPeakDetection,
       [&](Command& command, Form& f) {
         dataset(command, f);
         f["OutputBase"].text = work + "p";
         // Only a blank line, against the exchangeable count of 1 that the dataset gives.
         f["ExchangeableGroups"].text = " \n";
       },
       "Please reset permutation group or the number of permutation group so that they are "
       "consistent!\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunSheet(c.id, c.fill), c.message) << c.label;
  }
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_FALSE(std::filesystem::exists(work + "p_arg.txt")) << "nothing is written";
}

TEST_F(TilingCommand, NoDatasetAtAllKeepsTheSheetsClosed) {
  for (int id : {cmd::QuantileCelBpmap, cmd::TilingPeakDetection}) {
    platform.messages.clear();
    bool opened = false;
    auto command = CreateCommand(id);
    // With no tiling dataset of either kind the flow refuses before the sheet opens, so the
    // confirm callback never runs.
    EXPECT_EQ(RunCommandFlow(*command, Context(), [&](Command&, Form&) { return opened = true; }),
              CommandOutcome::Refused);
    EXPECT_FALSE(opened);
    EXPECT_EQ(platform.messages, Args{"Invalid operation: there are no available tiling array datasets!"});
  }
}

TEST_F(TilingCommand, ASheetWithoutItsKindOfDatasetOpensEmpty) {
  AddAffyDataset("affy1", {"l.bpmap"}, {{"s", 1, {"a.cel"}}}, 1);
  project.SetCurrentItem(project.AffyDatasets()[0]);
  EXPECT_EQ(RunSheet(cmd::TilingPeakDetection,
                     [&](Command&, Form& form) {
                       // The project holds only an Affymetrix dataset, so the peaks sheet opens
                       // with no candidates, reports that no dataset is available and then fails
                       // its dataset check.
                       EXPECT_TRUE(form["Dataset"].candidates.empty());
                       EXPECT_EQ(form["Dataset"].item, nullptr);
                       form["OutputBase"].text = work + "p";
                     }),
            "No data selected!");
  EXPECT_EQ(platform.messages, Args{"Invalid operation: there are no available tiling array datasets!"});
}

TEST_F(TilingCommand, AFileThatCannotBeWrittenStopsTheCommand) {
  AddAffyDataset("affy1", {"l.bpmap"}, {{"s", 1, {"a.cel"}}}, 1);
  AddFourSamples();
  const std::string out = scratch.Folder("out");
  struct Case {
    const char* label;
    int id;
    std::string outputBase;
    std::function<void()> prepare;
    std::string message;
  };
  // A folder made at the path of a file blocks the writing of that file. Blocking the session
  // gives the argument-file message, and blocking the signal list gives a message of its own.
  const std::vector<Case> cases = {
      {"import: a missing folder", cmd::QuantileCelBpmap, work + "missing/n", [] {},
       "Cannot write parameter settings to argument file!"},
      {"import: the dataset file", cmd::QuantileCelBpmap, out + "n",
       [&] { std::filesystem::create_directory(out + "n.kvs"); },
       "Cannot write parameter settings to argument file!"},
      {"peaks: a missing folder", cmd::TilingPeakDetection, work + "missing/p", [] {},
       "Cannot write parameter settings to argument file!"},
      {"peaks: the signal list", cmd::TilingPeakDetection, out + "p",
       [&] { std::filesystem::create_directory(out + "p_ma.kvs"); },
       "Cannot write signal files to KVS file!"},
      {"peaks: the session", cmd::TilingPeakDetection, out + "q",
       [&] { std::filesystem::create_directory(installation.sessionsFolder + "q.ini"); },
       "Cannot write parameter settings to argument file!"},
  };
  for (const Case& c : cases) {
    platform.messages.clear();
    // Each case prepares its own blocking folder; the base differs, so the folders of earlier
    // cases do not get in the way.
    c.prepare();
    EXPECT_EQ(RunSheet(c.id,
                       [&](Command& command, Form& form) {
                         ChooseDataset(command, form, form["Dataset"].candidates.at(0));
                         form["OutputBase"].text = c.outputBase;
                       }),
              std::nullopt)
        << c.label;
    EXPECT_EQ(platform.messages, Args{c.message}) << c.label;
    // A file that cannot be written ends the run as ToolFailed even though no tool ran.
    EXPECT_EQ(outcome, CommandOutcome::ToolFailed) << c.label << ": counts as failed";
  }
  EXPECT_TRUE(ToolCalls().empty()) << "no tool runs";
  // No argument file joins as a table and no session joins the project.
  EXPECT_TRUE(project.TextTables().empty());
  EXPECT_TRUE(project.BrowserSessions().empty());
}

}  // namespace
}  // namespace korvan
