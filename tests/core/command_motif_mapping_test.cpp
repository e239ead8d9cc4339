/*
 * Tests the motif mapping commands: matrix or consensus motifs mapped onto genome regions or FASTA
 * files, single-motif enrichment curves, and multi-motif level comparisons, each run through its
 * own fake sitescan tool. The fixture gives the default genome a precomputed background model and
 * a conservation score set, and adds two motifs and two region files. Each test therefore only
 * fills a form and compares the tool's arguments, built with Join from argument groups. Tests read
 * back the bound settings file to see what a command stored, and the last tests cover how a level
 * comparison rewrites its motif list.
 */
#include <cstdio>
#include <filesystem>

#include "command_fixture.h"
#include "commands/command_ids.h"
#include "source_file_error.h"
#include "text/text.h"

namespace korvan {
namespace {

using testing::CommandTest;
using testing::ReadFile;
using Args = std::vector<std::string>;

// Refusal texts shared by the matrix and consensus commands for a genome that lacks a default
// background model or default conservation scores.
constexpr const char* kNoBackground =
    "Please specify default background models for the selected genome by clicking <Advanced> "
    "button!";
constexpr const char* kNoScores =
    "Please specify default conservation scores for the selected genome by clicking <Advanced> "
    "button!";

// Concatenates argument groups in order, so an expected command line can be written as a head,
// optional groups and a tail. For example, Join({{"-a"}, {"-b", "1"}}) gives -a -b 1.
Args Join(std::initializer_list<Args> parts) {
  Args all;
  for (const Args& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class MotifMapping : public CommandTest {
 protected:
  CGenomeDatabaseItem* genome = nullptr;
  std::string sequences;   // the genome's sequence folder
  std::string background;  // the default background model, a folder with a blank
  std::string scores;      // the default conservation score set
  // Items added in SetUp: a matrix motif, a consensus motif, and two region files that serve as
  // input, positive or negative regions.
  CItem* matrix = nullptr;
  CItem* consensus = nullptr;
  CItem* peaks = nullptr;
  CItem* controls = nullptr;

  void SetUp() override {
    CommandTest::SetUp();
    // Each command runs a different tool, so all eight tools are installed up front.
    for (const char* tool : {"sitescan_pwm_db", "sitescan_word_db", "sitescan_pwm_fa",
                             "sitescan_word_fa", "sitescan_pwm_curve", "sitescan_word_curve",
                             "sitescan_pwm_levels", "sitescan_word_levels"}) {
      InstallTool(tool);
    }
    // One conf for the whole tool folder names -o as the output option for every tool.
    testing::WriteFakeToolConf(tools, "outputs=-o\n");
    // Tests read this file back to see what the last accepted command stored.
    project.settings().Bind(scratch.path() + "p.kvs.dd");
    genome = AddGenome("hg18", "human");
    project.SetDefaultGenome(genome);
    sequences = genome->databaseFolder;
    background = scratch.Folder("genomes/hg18/markov bg");
    background.pop_back();  // kept without its separator, as a loaded database may
    // This model's order 3 and its value 100 reappear in the tool arguments as -b 3 and -bs 100.
    auto model = std::make_unique<CGenomeMarkovBGItem>(100, 1000, 3);
    model->filePath = background;
    genome->SetDefaultSubItem(CGenomeDatabaseItem::MarkovBackground,
                              genome->subList(CGenomeDatabaseItem::MarkovBackground).Append(std::move(model)));
    // The score folder keeps its trailing separator and is passed unchanged as -cd.
    scores = scratch.Folder("genomes/hg18/cons phast");
    genome->SetDefaultSubItem(
        CGenomeDatabaseItem::Conservation,
        genome->subList(CGenomeDatabaseItem::Conservation).AppendNew(types::GENOMECONS, "phast", scores));
    // Total 10: with the top 10 % the first three lines reach 9.
    scratch.Write("genomes/hg18/cons phast/csstat.txt", "# counts\n5\n\n3\n 2 \n");
    matrix = AddMotif(types::MAT, "ets.mat");
    consensus = AddMotif(types::CONS, "ebox.cons");
    peaks = AddCod("peaks.cod");
    controls = AddCod("controls.cod");
  }

  // Writes the motif file under the work folder, registers it as an output item, and returns the
  // last child of the Motifs category, which is the item just added.
  CItem* AddMotif(TypeCode type, const std::string& name, const std::string& content = "motif\n") {
    project.AddOutputItem(type, 1, name, scratch.Write("work dir/" + name, content));
    return project.categoryAt(category::Motifs).children.back().get();
  }

  // Registers a one-record FASTA file and returns the last FASTA item, the one just added.
  CItem* AddFasta(const std::string& name) {
    project.AddOutputItem(types::FASTA, 1, name, scratch.Write("work dir/" + name, ">a\nACGT\n"));
    return project.FastaSequences().back();
  }

  // The argument group expected for the genome's precomputed background model; the order parameter
  // lets a caller vary -b. Unlike the matrix-to-COD command, the enrichment commands pass the
  // model folder as stored, without a separator.
  Args Precomputed(const char* order = "3") {
    return {"-b", order, "-bt", "genome", "-bd", background, "-bs", "100"};
  }

  // Arguments of the most recent tool call, or an empty list when no tool has run yet.
  Args LastArguments() {
    const auto calls = ToolCalls();
    return calls.empty() ? Args{} : calls.back().arguments;
  }
};


// --- Single Matrix -> COD, in full ---

TEST_F(MotifMapping, MatrixToCodRunsWithTheDefaultsAndAddsAndOpensTheSites) {
  project.SetCurrentItem(matrix);
  const std::string output = scratch.Folder("out dir") + "sites.cod";
  EXPECT_EQ(Run(cmd::SingleMatrixToCod,
                [&](Form& form) {
                  EXPECT_EQ(form["MotifFile"].item, matrix) << "the current item is preselected";
                  EXPECT_EQ(form["Genome"].item, genome);
                  form["RegionFile"].item = peaks;
                  form["OutputFile"].text = output;
                }),
            std::nullopt);

  const auto calls = ToolCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv0, tools + "sitescan_pwm_db");
  EXPECT_EQ(calls[0].folder + "/", work) << "runs in the current folder";
  // The command line is the motif, the genome's sequence folder, the input and the output, and the
  // default -r of 50. It then has the precomputed model group and -u 1, which comes from bU and is
  // on unless cleared.
  EXPECT_EQ(calls[0].arguments,
            Join({{"-m", matrix->filePath, "-gd", sequences, "-i", peaks->filePath, "-o", output,
                   "-r", "50.000000"},
                  {"-b", "3", "-bt", "genome", "-bd", background + "/", "-bs", "100"},
                  {"-u", "1"}}))
      << "the model's folder gets its separator here";
  // Three region files: the two from the fixture plus the new sites file, which is also opened as
  // a COD table.
  ASSERT_EQ(project.RegionsCOD().size(), 3u);
  EXPECT_EQ(project.RegionsCOD().back()->name, "sites.cod");
  EXPECT_EQ(project.RegionsCOD().back()->filePath, output);
  ASSERT_EQ(platform.tables.size(), 1u);
  EXPECT_EQ(platform.tables[0].path, output);
  EXPECT_EQ(platform.tables[0].kind, TableKind::COD);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MotifMapping, MatrixToCodGroupsFollowTheOptions) {
  const Args head = {"-m", matrix->filePath, "-gd", sequences, "-i", peaks->filePath, "-o",
                     work + "out.cod", "-r", "50.000000"};
  const Args model = {"-b", "3", "-bt", "genome", "-bd", background + "/", "-bs", "100"};
  struct Case {
    const char* label;
    std::function<void(Form&)> fill;
    Args tail;
  };
  // An estimated background replaces the whole model group with the order and -bt region. Region
  // extension adds -e after -u, and clearing bU drops -u. Conservation filtering puts -c and -cd
  // before -u. The top 10 % gives -c 3 and the top 100 % gives -c 0 from csstat.txt. The typed
  // cut-off gives 40, the value CS1 has when the form opens on a fresh settings file.
  const std::vector<Case> cases = {
      {"estimated background",
       [](Form& f) {
         f["BGType"].number = 1;
         f["BGOrde"].number = 2;
       },
       {"-b", "2", "-bt", "region", "-u", "1"}},
      {"region extension", [](Form& f) { f["m_nRegExt"].number = 200; },
       Join({model, {"-u", "1", "-e", "200"}})},
      {"without repeats", [](Form& f) { f["bU"].number = 0; }, model},
      {"top 10 % of the conservation scores", [](Form& f) { f["bCS"].number = 1; },
       Join({model, {"-c", "3", "-cd", scores, "-u", "1"}})},
      {"top 100 %",
       [](Form& f) {
         f["bCS"].number = 1;
         f["CSPercent"].number = 100;
       },
       Join({model, {"-c", "0", "-cd", scores, "-u", "1"}})},
      {"typed cut-off",
       [](Form& f) {
         f["bCS"].number = 1;
         f["CSType"].number = 1;
       },
       Join({model, {"-c", "40", "-cd", scores, "-u", "1"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new settings file per case stops options stored by an earlier case from pre-filling the
    // next case's form.
    project.settings().Bind(scratch.path() + std::string(c.label) + ".dd");
    EXPECT_EQ(Run(cmd::SingleMatrixToCod,
                  [&](Form& f) {
                    f["MotifFile"].item = matrix;
                    f["RegionFile"].item = peaks;
                    f["OutputFile"].text = work + "out.cod";
                    c.fill(f);
                  }),
              std::nullopt);
    EXPECT_EQ(LastArguments(), Join({head, c.tail}));
  }
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MotifMapping, MatrixToCodChecksInOrder) {
  CGenomeDatabaseItem* bare = AddGenome("bare", "x");
  struct Case {
    std::function<void(Form&)> fill;
    std::string message;
  };
  // Fills the motif, an external region path and the output, so that a case can get as far as the
  // genome checks.
  const auto inputs = [&](Form& f) {
    f["MotifFile"].item = matrix;
    f["RegionFile"].number = 1;
    f["RegionFile"].text = work + "in.cod";
    f["OutputFile"].text = work + "out.cod";
  };
  // Motif, region and output are checked before the genome. An external motif choice without a
  // path gets the same text as no motif at all. A bare genome first fails on the background model;
  // with an estimated background and bCS set, it fails on the conservation scores instead.
  const std::vector<Case> cases = {
      {[](Form& f) { f["MotifFile"].item = nullptr; }, "Please specify a motif!"},
      {[](Form& f) { f["MotifFile"].number = 1; }, "Please specify a motif!"},
      {[&](Form& f) { f["MotifFile"].item = matrix; }, "Please specify a region!"},
      {[&](Form& f) {
         f["MotifFile"].item = matrix;
         f["RegionFile"].item = peaks;
       },
       "Please specify an output file!"},
      {[&](Form& f) {
         inputs(f);
         f["Genome"].item = nullptr;
       },
       "Please specify a genome!"},
      {[&](Form& f) {
         inputs(f);
         f["Genome"].item = bare;
       },
       kNoBackground},
      {[&](Form& f) {
         inputs(f);
         f["Genome"].item = bare;
         f["BGType"].number = 1;
         f["bCS"].number = 1;
       },
       kNoScores},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(cmd::SingleMatrixToCod,
                  [&](Form& f) {
                    // Cleared first so that preselected items cannot satisfy the motif and region
                    // checks that a case wants refused.
                    f["MotifFile"].item = nullptr;
                    f["RegionFile"].item = nullptr;
                    c.fill(f);
                  }),
              c.message);
  }
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_EQ(ReadFile(scratch.path() + "p.kvs.dd"), "") << "nothing is kept after a refusal";
}

TEST_F(MotifMapping, MatrixToCodKeepsItsSettingsButNotTheCutoffChoice) {
  EXPECT_EQ(Run(cmd::SingleMatrixToCod,
                [&](Form& f) {
                  f["MotifFile"].number = 1;
                  f["MotifFile"].text = work + "ext.mat";
                  f["RegionFile"].item = controls;
                  f["OutputFile"].text = work + "out.cod";
                  f["dR"].real = 75.5;
                  f["bU"].number = 0;
                  f["m_nRegExt"].number = 20;
                  f["BGType"].number = 1;
                  f["BGOrde"].number = 1;
                  f["bCS"].number = 1;
                  f["CSType"].number = 1;
                  f["CSPercent"].number = 5;
                  f["CS1"].number = 30;
                }),
            std::nullopt);
  // Every option set is stored under MotifMapMatrix except CSType. The region choice is stored by
  // its combo text, controls.cod, and MotifType and RegionType record the number of the motif and
  // region fields.
  const std::string stored = ReadFile(scratch.path() + "p.kvs.dd");
  EXPECT_EQ(stored, "[MotifMapMatrix]\nMotifFile0=" + work +
                        "ext.mat\nRegionDD=controls.cod\nOutputFile0=" + work +
                        "out.cod\ndR=75.500000\nCSPercent=5\nbU=0\nm_nRegExt=20\nbCS=1\n"
                        "MotifType=1\nRegionType=0\nBGType=1\nBGOrde=1\nCS1=30\n")
      << stored;

  // A different current item is selected, to show that the stored region text wins over the
  // preselection when the form reopens.
  project.SetCurrentItem(peaks);
  EXPECT_EQ(Run(cmd::SingleMatrixToCod,
                [&](Form& f) {
                  EXPECT_EQ(f["MotifFile"].number, 1);
                  EXPECT_EQ(f["MotifFile"].text, work + "ext.mat");
                  EXPECT_EQ(f["RegionFile"].item, controls) << "the stored combo text wins";
                  EXPECT_EQ(f["dR"].real, 75.5);
                  EXPECT_EQ(f["CS1"].number, 30);
                  EXPECT_EQ(f["CSType"].number, 0) << "the cut-off choice starts at its default";
                }),
            std::nullopt);
}

// --- The other members ---

TEST_F(MotifMapping, EveryMemberChecksInItsOrder) {
  // Gives every source field the command's form has an external path, plus an output, so that
  // every input check passes.
  const auto fillAll = [&](Form& f) {
    f["MotifFile"].number = 1;
    f["MotifFile"].text = work + "m";
    for (const char* key : {"RegionFile", "FastaFile", "PosRegions", "NegRegions"}) {
      if (Field* source = f.Find(key)) {
        source->number = 1;
        source->text = work + "r";
      }
    }
    f["OutputFile"].text = work + "o";
  };
  struct Case {
    int id;
    std::function<void(Form&)> fill;
    std::string message;
  };
  // Returns a fill that applies fillAll and then empties one field: the output text, the genome
  // item, or a source field's choice and item.
  const auto without = [&](const char* key) {
    return [&fillAll, key](Form& f) {
      fillAll(f);
      if (key == std::string("OutputFile")) {
        f[key].text.clear();
      } else if (key == std::string("Genome")) {
        f[key].item = nullptr;
      } else {
        f[key].number = 0;
        f[key].item = nullptr;
      }
    };
  };
  // Each case leaves exactly one field empty, so its message is that field's check in the
  // command's own wording. Multiple-motif commands ask for a motif list, and enrichment commands
  // ask for positive and negative regions.
  const std::vector<Case> cases = {
      {cmd::SingleConsensusToCod, without("MotifFile"), "Please specify a motif!"},
      {cmd::SingleConsensusToCod, without("RegionFile"), "Please specify a collection of genomic regions!"},
      {cmd::SingleConsensusToCod, without("OutputFile"), "Please specify an output file!"},
      {cmd::SingleConsensusToCod, without("Genome"), "Please specify a genome!"},
      {cmd::SingleConsensusToFasta, without("MotifFile"), "Please specify a motif!"},
      {cmd::SingleConsensusToFasta, without("FastaFile"), "Please specify a collection of genomic regions!"},
      {cmd::SingleMatrixToFasta, without("FastaFile"), "Please specify a collection of genomic regions!"},
      {cmd::SingleMatrixToFasta, without("OutputFile"), "Please specify an output file!"},
      {cmd::SingleConsensusEnrichment, without("MotifFile"), "Please specify a motif!"},
      {cmd::SingleConsensusEnrichment, without("PosRegions"), "Please specify positive regions!"},
      {cmd::SingleMatrixEnrichment, without("NegRegions"), "Please specify negative regions!"},
      {cmd::SingleMatrixEnrichment, without("OutputFile"), "Please specify an output file!"},
      {cmd::SingleMatrixEnrichment, without("Genome"), "Please specify a genome!"},
      {cmd::MultipleConsensusEnrichment, without("MotifFile"), "Please specify a motif list!"},
      {cmd::MultipleConsensusEnrichment, without("PosRegions"), "Please specify positive regions!"},
      {cmd::MultipleMatrixEnrichment, without("MotifFile"), "Please specify a motif list!"},
      {cmd::MultipleMatrixEnrichment, without("NegRegions"), "Please specify negative regions!"},
      {cmd::MultipleMatrixEnrichment, without("Genome"), "Please specify a genome!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + " " + std::to_string(c.id));
    EXPECT_EQ(Run(c.id, c.fill), c.message);
  }

  // Background and conservation checks come last, in that order.
  CGenomeDatabaseItem* bare = AddGenome("bare", "x");
  // Fills everything, then selects the bare genome and sets bCS. BGType and ListSpecified are set
  // only where the command's form has them.
  const auto onBare = [&](bool estimated) {
    return [&, estimated](Form& f) {
      fillAll(f);
      f["Genome"].item = bare;
      f["bCS"].number = 1;
      if (Field* type = f.Find("BGType")) type->number = estimated ? 1 : 0;
      if (Field* choice = f.Find("ListSpecified")) choice->number = 1;
    };
  };
  // Consensus commands use no background model, so a bare genome fails on the scores. Matrix
  // commands fail on the background first, or on the scores when the background is estimated.
  const std::vector<Case> genomeCases = {
      {cmd::SingleConsensusToCod, onBare(false), kNoScores},
      {cmd::SingleConsensusEnrichment, onBare(false), kNoScores},
      {cmd::SingleMatrixEnrichment, onBare(false), kNoBackground},
      {cmd::SingleMatrixEnrichment, onBare(true), kNoScores},
      {cmd::MultipleConsensusEnrichment, onBare(false), kNoScores},
      {cmd::MultipleMatrixEnrichment, onBare(false), kNoBackground},
      {cmd::MultipleMatrixEnrichment, onBare(true), kNoScores},
  };
  for (const auto& c : genomeCases) {
    SCOPED_TRACE(c.message + " " + std::to_string(c.id));
    EXPECT_EQ(Run(c.id, c.fill), c.message);
  }
  EXPECT_TRUE(ToolCalls().empty());
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MotifMapping, EveryMembersCommandLineWithAndWithoutItsGroups) {
  const std::string out = work + "out.txt";
  // The conservation group that bCS adds with the default cut-off choice, the same as in the
  // matrix-to-COD cases.
  const Args cons = {"-c", "3", "-cd", scores};
  struct Case {
    const char* label;
    int id;
    std::function<void(Form&)> fill;
    Args expected;
  };
  // Sets the output and whichever region fields the form has: one region file, or peaks as
  // positive and controls as negative regions.
  const auto regions = [&](Form& f) {
    f["OutputFile"].text = out;
    if (Field* r = f.Find("RegionFile")) r->item = peaks;
    if (Field* p = f.Find("PosRegions")) p->item = peaks;
    if (Field* n = f.Find("NegRegions")) n->item = controls;
  };
  // Builds a fill that picks the motif, then the regions, then any extra options.
  const auto with = [&](CItem* motif, std::function<void(Form&)> more = {}) {
    return [&, motif, more](Form& f) {
      f["MotifFile"].item = motif;
      regions(f);
      if (more) more(f);
    };
  };
  // Enrichment commands pass the genome's sequence folder and both region files ahead of their own
  // options.
  const Args regionPair = {"-gd", sequences, "-i", peaks->filePath, "-n", controls->filePath};
  // Consensus commands add -mc and -md, both 0 unless set. Enrichment curves add the tier size as
  // -s, 50 unless TierSize is set. Matrix curves use -r 500 where matrix-to-COD uses 50. With
  // ListSpecified on, a level comparison passes its motif file unchanged as -mr, and consensus
  // levels get no -mc or -md.
  const std::vector<Case> cases = {
      {"consensus -> COD", cmd::SingleConsensusToCod, with(consensus),
       {"-m", consensus->filePath, "-gd", sequences, "-i", peaks->filePath, "-o", out, "-mc", "0",
        "-md", "0"}},
      {"consensus -> COD filtered", cmd::SingleConsensusToCod,
       with(consensus,
            [](Form& f) {
              f["bCS"].number = 1;
              f["MC"].number = 1;
              f["MD"].number = 2;
            }),
       Join({{"-m", consensus->filePath, "-gd", sequences, "-i", peaks->filePath, "-o", out, "-mc",
              "1", "-md", "2"},
             cons})},
      {"consensus curve", cmd::SingleConsensusEnrichment, with(consensus),
       Join({{"-m", consensus->filePath}, regionPair, {"-s", "50", "-o", out, "-mc", "0", "-md", "0"}})},
      {"consensus curve filtered", cmd::SingleConsensusEnrichment,
       with(consensus, [](Form& f) {
         f["bCS"].number = 1;
         f["TierSize"].number = 20;
       }),
       Join({{"-m", consensus->filePath}, regionPair, {"-s", "20", "-o", out, "-mc", "0", "-md", "0"}, cons})},
      {"matrix curve", cmd::SingleMatrixEnrichment, with(matrix),
       Join({{"-m", matrix->filePath}, regionPair, {"-s", "50", "-o", out, "-r", "500.000000"},
             Precomputed()})},
      {"matrix curve estimated and filtered", cmd::SingleMatrixEnrichment,
       with(matrix,
            [](Form& f) {
              f["BGType"].number = 1;
              f["BGOrde"].number = 0;
              f["bCS"].number = 1;
            }),
       Join({{"-m", matrix->filePath}, regionPair, {"-s", "50", "-o", out, "-r", "500.000000"},
             {"-b", "0", "-bt", "region"}, cons})},
      {"consensus levels as listed", cmd::MultipleConsensusEnrichment,
       with(consensus, [](Form& f) { f["ListSpecified"].number = 1; }),
       Join({{"-mr", consensus->filePath}, regionPair, {"-o", out}})},
      {"consensus levels filtered", cmd::MultipleConsensusEnrichment,
       with(consensus, [](Form& f) {
         f["ListSpecified"].number = 1;
         f["bCS"].number = 1;
       }),
       Join({{"-mr", consensus->filePath}, regionPair, {"-o", out}, cons})},
      {"matrix levels", cmd::MultipleMatrixEnrichment,
       with(matrix, [](Form& f) { f["ListSpecified"].number = 1; }),
       Join({{"-mr", matrix->filePath}, regionPair, {"-o", out}, Precomputed()})},
      {"matrix levels estimated, filtered by the typed cut-off, repeat masked",
       cmd::MultipleMatrixEnrichment,
       with(matrix,
            [](Form& f) {
              f["ListSpecified"].number = 1;
              f["BGType"].number = 1;
              f["bCS"].number = 1;
              f["RepeatMask"].number = 1;
            }),
       Join({{"-mr", matrix->filePath}, regionPair, {"-o", out}, {"-b", "3", "-bt", "region"},
             {"-c", "40", "-cd", scores, "-u", "1"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh settings file per case, so earlier choices do not pre-fill the next form.
    project.settings().Bind(scratch.path() + std::string(c.label) + ".dd");
    EXPECT_EQ(Run(c.id, c.fill), std::nullopt);
    EXPECT_EQ(LastArguments(), c.expected);
    // Only the consensus-to-COD command opens a COD table; every other command here opens its
    // output as text.
    EXPECT_EQ(platform.tables.back().path, out);
    EXPECT_EQ(platform.tables.back().kind,
              c.id == cmd::SingleConsensusToCod ? TableKind::COD : TableKind::TXT);
  }
  EXPECT_EQ(project.TextTables().size(), 1u) << "one TXT item, replaced under the same name";
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MotifMapping, FastaMembersSplitTheSequenceFileAndNeedNoGenome) {
  CItem* fasta = AddFasta("p.fa");
  project.RemoveItem(genome);
  // Cleared after the removal, so the final check sees only messages from the two runs.
  platform.messages.clear();
  EXPECT_EQ(Run(cmd::SingleMatrixToFasta,
                [&](Form& f) {
                  f["MotifFile"].item = matrix;
                  f["FastaFile"].item = fasta;
                  f["OutputFile"].text = work + "sites.cod";
                  f["BGOrde"].number = 2;
                }),
            std::nullopt);
  // The FASTA path is split into its folder, as -d, and its file name, as -i. The matrix command
  // adds -r 500 and the order as -b, with no model group.
  EXPECT_EQ(LastArguments(), (Args{"-m", matrix->filePath, "-d", work, "-i", "p.fa", "-o",
                                   work + "sites.cod", "-r", "500.000000", "-b", "2"}));
  EXPECT_EQ(ToolCalls().back().argv0, tools + "sitescan_pwm_fa");
  EXPECT_EQ(Run(cmd::SingleConsensusToFasta,
                [&](Form& f) {
                  f["MotifFile"].item = consensus;
                  f["FastaFile"].number = 1;
                  f["FastaFile"].text = "bare name.fa";  // no folder: read from the current one
                  f["OutputFile"].text = work + "sites.cod";
                  f["MD"].number = 1;
                }),
            std::nullopt);
  // A bare file name gives ./ as the folder.
  EXPECT_EQ(LastArguments(), (Args{"-m", consensus->filePath, "-d", "./", "-i", "bare name.fa",
                                   "-o", work + "sites.cod", "-mc", "0", "-md", "1"}));
  EXPECT_EQ(platform.tables.back().kind, TableKind::COD);
  EXPECT_TRUE(platform.messages.empty()) << "no genome guard for the FASTA members";
}

TEST_F(MotifMapping, WithoutGenomesTheDialogsSayItThenAskForOne) {
  project.RemoveItem(genome);
  for (int id : {cmd::SingleMatrixToCod, cmd::SingleConsensusToCod, cmd::SingleMatrixEnrichment,
                 cmd::MultipleConsensusEnrichment}) {
    SCOPED_TRACE(id);
    platform.messages.clear();
    // With no genome candidates, each command shows the no-genomes message, and even with every
    // other field filled it then refuses for the genome.
    EXPECT_EQ(Run(id,
                  [&](Form& f) {
                    EXPECT_TRUE(f["Genome"].candidates.empty());
                    f["MotifFile"].number = 1;
                    f["MotifFile"].text = work + "m";
                    for (const char* key : {"RegionFile", "PosRegions", "NegRegions"}) {
                      if (Field* source = f.Find(key)) source->item = peaks;
                    }
                    f["OutputFile"].text = work + "o";
                  }),
              "Please specify a genome!");
    EXPECT_EQ(platform.messages,
              std::vector<std::string>{"Invalid operation: there are no available genome databases!"});
  }
}

// --- The list rewrite of the level comparisons ---

TEST_F(MotifMapping, LevelComparisonRewritesTheListIntoTheCurrentFolder) {
  const std::string listFolder = scratch.Folder("lists dir");
  // Comment and blank lines are dropped, leading blanks are trimmed, and each kept line is cut to
  // its first word before the new values are appended. For example, "  /m/b c.mat 7 \r" becomes
  // /m/b.
  const std::string list = scratch.Write("lists dir/set.matl",
                                         "# my motifs\n/m/a.mat\t100\n\n  /m/b c.mat 7 \r\n/m/c.mat\n");
  struct Case {
    int id;
    std::function<void(Form&)> fill;
    std::string name, content;
  };
  // The matrix list gets dR after a tab on every line, 250.5 printed as 250.500000. The consensus
  // list gets MC and MD instead, and its name ends in .consl although the source is a .matl file.
  const std::vector<Case> cases = {
      {cmd::MultipleMatrixEnrichment, [](Form& f) { f["dR"].real = 250.5; }, "set_LR.matl",
       "/m/a.mat\t250.500000\n/m/b\t250.500000\n/m/c.mat\t250.500000\n"},
      {cmd::MultipleConsensusEnrichment,
       [](Form& f) {
         f["MC"].number = 1;
         f["MD"].number = 2;
       },
       "set_LR.consl", "/m/a.mat\t1\t2\n/m/b\t1\t2\n/m/c.mat\t1\t2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.id,
                  [&](Form& f) {
                    EXPECT_EQ(f["ListSpecified"].number, 0) << "\"No\" by default";
                    f["MotifFile"].number = 1;
                    f["MotifFile"].text = list;
                    f["PosRegions"].item = peaks;
                    f["NegRegions"].item = controls;
                    f["OutputFile"].text = work + "levels.txt";
                    c.fill(f);
                  }),
              std::nullopt);
    // The rewritten list is written to the work folder under the source name with _LR added.
    EXPECT_EQ(ReadFile(work + c.name), c.content);
    EXPECT_EQ(LastArguments().at(1), c.name) << "the name alone, read from the current folder";
  }
  // Nothing is written beside the source list.
  EXPECT_FALSE(std::filesystem::exists(listFolder + "set_LR.matl"));
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MotifMapping, AFailedRewriteIsReportedAndTheRunGoesOn) {
  const std::string list = scratch.Write("work dir/set.matl", "/m/a.mat\n");
  // A folder in the way: the list cannot be put there.
  std::filesystem::create_directory(work + "set_LR.matl");
  using Texts = std::vector<std::string>;
  struct Case {
    std::string path;
    Texts errors, messages;
    std::string passed;
  };
  // A missing list is reported as an error. A list whose target name is taken by a folder is
  // reported as a message. In both cases the tool still runs and gets the rewritten name.
  for (const Case& c :
       {Case{work + "missing.matl", {CannotOpenSourceText(work + "missing.matl")}, {}, "missing_LR.matl"},
        Case{list, {}, {"Couldn't open destination file!"}, "set_LR.matl"}}) {
    SCOPED_TRACE(c.path);
    platform.messages.clear();
    platform.errors.clear();
    EXPECT_EQ(Run(cmd::MultipleMatrixEnrichment,
                  [&](Form& f) {
                    f["MotifFile"].number = 1;
                    f["MotifFile"].text = c.path;
                    f["PosRegions"].item = peaks;
                    f["NegRegions"].item = controls;
                    f["OutputFile"].text = work + "levels.txt";
                  }),
              std::nullopt);
    EXPECT_EQ(platform.errors, c.errors);
    EXPECT_EQ(platform.messages, c.messages);
    EXPECT_EQ(LastArguments().at(1), c.passed);
  }
  // Any entry whose name contains .set_LR counts as a leftover of the failed write.
  for (const auto& entry : std::filesystem::directory_iterator(work)) {
    EXPECT_EQ(entry.path().filename().string().find(".set_LR"), std::string::npos)
        << "no half-written file is left: " << entry.path();
  }
}

TEST_F(MotifMapping, MatrixLevelComparisonKeepsItsSettings) {
  const std::string list = scratch.Write("work dir/set.matl", "/m/a.mat\n");
  EXPECT_EQ(Run(cmd::MultipleMatrixEnrichment,
                [&](Form& f) {
                  EXPECT_EQ(f["CSType"].number, 1) << "\"Or, CS >=\" by default";
                  f["MotifFile"].number = 1;
                  f["MotifFile"].text = list;
                  f["PosRegions"].item = peaks;
                  f["NegRegions"].item = controls;
                  f["OutputFile"].text = work + "levels.txt";
                  f["dR"].real = 300;
                  f["RepeatMask"].number = 1;
                }),
            std::nullopt);
  // Stored under MotifEnrichSummary: the regions by their combo text, dR as LikelyHoodRatio, and
  // the external list path as MotifFile0.
  EXPECT_EQ(ReadFile(scratch.path() + "p.kvs.dd"),
            "[MotifEnrichSummary]\nRepeatMask=1\nPosRegions=peaks.cod\nNegRegions=controls.cod\n"
            "OutputFile0=" + work + "levels.txt\nLikelyHoodRatio=300.000000\nMotifFile0=" + list + "\n");
}

}  // namespace
}  // namespace korvan
