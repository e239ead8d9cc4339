// array_peaks run as a process on hand-sized BAR datasets: four arrays
// (two ChIP in group 1, two inputs in group 2), chr1 of 60 probes every
// 35 bp from 1000 and chr2 of 30; the ChIP arrays are 3 higher on chr1's
// probes 20-34 (1700-2190) over a small deterministic noise.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "formats/bar.h"
#include "formats/files.h"
#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// Settings from which WriteArrays builds the four arrays. A default-constructed Dataset is the
// plain one described above, and With changes a single field of it.
struct Dataset {
  // Each range adds 3 to both ChIP arrays. The default {20, 34} covers positions 1000 + 35 * 20 =
  // 1700 through 1000 + 35 * 34 = 2190.
  std::vector<std::pair<int, int>> enriched = {{20, 34}};  // chr1 probe ranges, inclusive
  // The log2 transformation line turns these back into the values of the default dataset.
  bool linear = false;     // values written as 2^x
  // -1 matches no array, because array indices run from 0 to 3. Otherwise that array's probe 3
  // sits at 1106 instead of 1105.
  int differentArray = -1;  // this array's chr1 probe 3 moves by one base
  // -1 matches no array. Otherwise that array's value there is NaN.
  int missingArray = -1;    // this array has no value at chr1's probe 5
  // This factor scales the noise of arrays 2 and 3 only. The common variance test raises it to 4
  // so that the inputs' variance differs from the ChIP arrays'.
  double inputNoise = 1;    // the inputs' noise, times the ChIP arrays'

  // This goes between the array name and ".bar", so "_2" gives chip1_2.bar, the name DefaultLines
  // lists for library 2.
  std::string suffix;       // library suffix of the names
};

// The default dataset with one thing changed.
template <typename T, typename V>
Dataset With(T Dataset::*member, V value) {
  // For example, With(&Dataset::missingArray, 0) gives the plain dataset with chip1 missing one
  // value.
  Dataset d;
  d.*member = value;
  return d;
}

// Two blocks of 10 enriched probes with 3 plain ones between.
std::vector<std::pair<int, int>> TwoBlocks() { return {{20, 29}, {33, 42}}; }

// The order is load-bearing: WriteArrays treats indices 0 and 1 as ChIP arrays, and DefaultLines
// puts the same two in group 1.
const char* const kArrays[] = {"chip1", "chip2", "input1", "input2"};

// Writes one BAR per array. Each holds chr1 with 60 probes and chr2 with 30, at positions 1000 +
// 35 * i. Every call with the same Dataset writes the same values.
void WriteArrays(const std::string& folder, const Dataset& d) {
  for (int a = 0; a < 4; ++a) {
    formats::BarFile bar;
    for (const auto& [name, count] : {std::pair<std::string, int>{"chr1", 60}, {"chr2", 30}}) {
      formats::BarSequence sequence;
      sequence.name = name;
      for (int i = 0; i < count; ++i) {
        // The noise depends only on the probe and array indices, so runs repeat exactly. Its
        // magnitude is at most 0.3 + 0.2 = 0.5 (times inputNoise for the inputs), well below the
        // planted 3.
        double x = (0.3 * std::sin(1.7 * i + 2.3 * a) + 0.2 * std::cos(0.9 * i * (a + 1) + a)) * (a < 2 ? 1 : d.inputNoise);
        if (a < 2 && name == "chr1") {
          // A probe inside two ranges would gain 6. The ranges this file uses never overlap.
          for (const auto& [first, last] : d.enriched) x += i >= first && i <= last ? 3 : 0;
        }
        // This comes after the enrichment, so the probe stays missing whatever was added. exp2 of
        // NaN is NaN, so a linear dataset keeps it missing too.
        if (a == d.missingArray && name == "chr1" && i == 5) x = std::nan("");
        // Only chr1's probe 3 of the chosen array moves, by one base, which is enough for the tool
        // to see different probes.
        sequence.positions.push_back(1000 + 35 * i + (a == d.differentArray && name == "chr1" && i == 3 ? 1 : 0));
        sequence.values.push_back(static_cast<float>(d.linear ? std::exp2(x) : x));
      }
      bar.sequences.push_back(sequence);
    }
    // Path is folder + "/" + array name + suffix + ".bar", matching the lines DefaultLines writes.
    formats::FileWriter out(folder + "/" + kArrays[a] + d.suffix + ".bar");
    formats::WriteBar(out, bar);
    out.Close();
  }
}

using Lines = std::vector<std::string>;

// The argument file as the workbench writes it with the dialog's defaults.
Lines DefaultLines(const std::string& folder, int libraries = 1) {
  // Lines appear in the order the tool reads them. A missing or moved line is refused with
  // "expected the line ..., found: ...", which the refusal test relies on.
  Lines lines = {"[Comparison Type] (1: One Sample; 2: Two Sample; 3: Multiple Sample) = 2",
                 "[Working Directory] = " + folder + "/", "[Project Title] = run",
                 "[No. of Libraries] = " + std::to_string(libraries), "[No. of Samples] = 4", "[No. of Groups] = 2",
                 "[Data]"};
  // Each sample line ("1->chip1") is followed by one BAR line per library. Library 1 has no suffix
  // and the others get "_2".
  for (int a = 0; a < 4; ++a) {
    lines.push_back(std::string(a < 2 ? "1->" : "2->") + kArrays[a]);
    for (int k = 1; k <= libraries; ++k) lines.push_back(kArrays[a] + (k == 1 ? std::string() : "_2") + ".bar");
  }
  // The blank lines close the group lists. Edits that replace a list remove the count line
  // together with its following lines through extra.
  for (const char* line : {
           "[Patterns of Interest]", "1>2", "[Masking Bad Data Points] (0:No, 1:Yes) = 0",
           "[Truncation Lower Bound] = -1000000.000000", "[Truncation Upper Bound] = 1000000.000000",
           "[Transformation] (0: Identity; 1: log2; 2: logit; 3: exp(x)/1+exp(x)) = 0",
           "[Common Variance Groups] = 1", "1 2", "", "[Method to Combine Neighboring Probes] (0:HMM, 1:MA) = 1",
           "[Method to Compute FDR] (0: Estimate from Left Tail; 1: Permutation Test; 2: UMS; 3: No FDR) = 0",
           "[W] = 5", "[Window Boundary] = 300", "[Standardize MA Statistics] (0:No; 1:Yes) = 1",
           "[Region Boundary Cutoff, MA>] = 3.000000", "[Expected Hybridization Length] = 28",
           "[Posterior Probability Cutoff, P>] = 0.500000", "[G0 Selection Criteria, p%] = 0.010000",
           "[G1 Selection Criteria, q%] = 0.050000", "[Selection Offset] = 6", "[Grid Size] = 1000",
           "[Number of Permutations] = 10", "[Exchangeable Groups] = 1", "1 2", "",
           "[Max Gap within a Region] = 300", "[Max Run of Insignificant Probes within a Region] = 5",
           "[Min Region Length] = 100", "[Min No. of Significant Probes within a Region] = 5"}) {
    lines.push_back(line);
  }
  return lines;
}

// A change to the default file: the line starting with LABEL (and the
// EXTRA lines after it) replaced by WITH; an empty WITH deletes.
struct Edit {
  // Matched as a prefix (rfind at 0). Only the first line that starts with it is edited.
  std::string label;
  // These lines are inserted where the matched line was. With no lines here, the matched line and
  // its extras are deleted.
  Lines with;
  // This many lines after the matched one go too. For example, 1 on "[Patterns of Interest]" also
  // removes the "1>2" below it.
  int extra = 0;
};

// Clamping end to lines.size() lets an edit with a large extra, such as 100 on "[Masking", delete
// everything from its line to the end of the file.
void Apply(Lines& lines, const Edit& edit) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(edit.label, 0) != 0) continue;
    const std::size_t end = std::min(lines.size(), i + 1 + static_cast<std::size_t>(edit.extra));
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.begin() + static_cast<std::ptrdiff_t>(end));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), edit.with.begin(), edit.with.end());
    return;
  }
  // The case is marked failed, but the run goes on with the lines unchanged.
  ADD_FAILURE() << "no line " << edit.label;
}

// Only run is filled when the tool fails, so refusal tests can inspect the folder without reading
// outputs.
struct Outcome {
  ToolRun run;
  // regions[0] is treated by the tests as the top region. Its columns follow the header: 1 chr, 2
  // start, 3 end, 5 library, 6 max score, 7 max_t, 8 mean_fc, 11 fdr.
  std::vector<std::vector<std::string>> regions;  // P_all.cod's rows
  // The raw bytes of the BARs, so two runs can be compared for any difference in their signals.
  std::string header, fcBar, scoreBar;
  // Probes across both sequences of library 1's fold-change BAR. The full dataset gives 60 + 30 =
  // 90.
  std::size_t fcProbes = 0;
};

// The title and method must match the argument file. Outputs are looked for as TITLE_all.cod,
// TITLE_1.fc.bar and TITLE_1.METHOD.bar, so only library 1's signals are read.
Outcome RunPeaks(const ScratchFolder& folder, const Lines& lines, const std::string& title = "run",
                 const std::string& method = "ma") {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  WriteFile(folder / "args.txt", text);
  Outcome outcome;
  outcome.run = RunTool("array_peaks", {folder / "args.txt"});
  // A failed run leaves no outputs to read, so reading stops here instead of reading absent files.
  if (outcome.run.status != 0) return outcome;
  const std::string cod = ReadFile(folder / (title + "_all.cod"));
  outcome.header = cod.substr(0, cod.find('\n'));
  outcome.regions = Rows(cod);
  outcome.fcBar = ReadFile(folder / (title + "_1.fc.bar"));
  outcome.scoreBar = ReadFile(folder / (title + "_1." + method + ".bar"));
  for (const auto& sequence : formats::ReadBar(folder / (title + "_1.fc.bar")).sequences) {
    outcome.fcProbes += sequence.positions.size();
  }
  return outcome;
}

// "NA" becomes NaN, so any comparison with it is false. For example, Column(r, 11) <= 0.05 fails
// when no FDR was computed.
double Column(const std::vector<std::string>& row, std::size_t k) { return row[k] == "NA" ? std::nan("") : std::stod(row[k]); }

// The planted region: the top row, on chr1, overlapping 1700-2190.
bool FindsPlanted(const Outcome& o) {
  return !o.regions.empty() && o.regions[0][1] == "chr1" && std::stoi(o.regions[0][2]) <= 2190 &&
         std::stoi(o.regions[0][3]) >= 1700;
}

// Runs the unedited argument file on the plain dataset in MA mode, then checks the region table
// and both signal BARs.
TEST(ArrayPeaks, DefaultsFindThePlantedRegionAndWriteEveryOutput) {
  ScratchFolder folder;
  WriteArrays(folder.path().string(), Dataset());
  const Outcome o = RunPeaks(folder, DefaultLines(folder.path().string()));
  ASSERT_EQ(o.run.status, 0) << o.run.output;
  // This is the MA header. An HMM run names column 6 max_posterior instead.
  EXPECT_EQ(o.header, "#id\tchr\tstart\tend\tstrand\tlibrary\tmax_ma\tmax_t\tmean_fc\tprobes\tpassing_probes\tfdr");
  // Noise never passes the default MA cut-off here, so the planted block must be the only region.
  ASSERT_EQ(o.regions.size(), 1u) << ReadFile(folder / "run_all.cod");
  EXPECT_TRUE(FindsPlanted(o));
  const auto& r = o.regions[0];
  // The first region is numbered 1, has no strand (".") and comes from library 1.
  EXPECT_EQ(r[0], "region1");
  EXPECT_EQ(r[4], ".");
  EXPECT_EQ(r[5], "1");
  // The moving average widens the region by its half window each side,
  // so the mean fold change over it lies below the planted 3.
  EXPECT_GT(Column(r, 8), 1.5);
  // The planted region's FDR from the left-tail estimate must be at most 0.05.
  EXPECT_LE(Column(r, 11), 0.05);
  // The signals cover every probe, the fold change 3 higher in the region.
  const auto fc = formats::ReadBar(folder / "run_1.fc.bar");
  ASSERT_EQ(fc.sequences.size(), 2u);
  EXPECT_EQ(fc.sequences[0].positions.size(), 60u);
  EXPECT_EQ(fc.sequences[1].name, "chr2");
  // Probe 27 lies inside the planted 20-34. Probe 50 carries only noise, each value within ±0.5,
  // so its fold change stays under 1 in size.
  EXPECT_GT(fc.sequences[0].values[27], 2.0f);
  EXPECT_LT(std::abs(fc.sequences[0].values[50]), 1.0f);
  // The score BAR covers chr2's 30 probes as well, though no region lies there.
  EXPECT_EQ(formats::ReadBar(folder / "run_1.ma.bar").sequences[1].positions.size(), 30u);
}

// Each case edits the default lines, may use its own dataset or the HMM method, and checks its
// effect against the default run of the same method.
TEST(ArrayPeaks, HonoursEveryArgumentLine) {
  struct Case {
    const char* label;
    std::vector<Edit> edits;
    // The second argument is the MA default run, or the HMM default run when method is "hmm".
    std::function<bool(const Outcome&, const Outcome&)> effect;  // (this run, the default run)
    Dataset data = Dataset();
    // This names the score BAR read ("ma" or "hmm") and chooses which default run the case is
    // compared with.
    std::string method = "ma";
  };
  // This holds when the edit leaves no region at all.
  const auto none = [](const Outcome& o, const Outcome&) { return o.regions.empty(); };
  // The case is compared with the HMM default, so any change to the posterior signal shows here.
  const auto scoresDiffer = [](const Outcome& o, const Outcome& d) { return o.scoreBar != d.scoreBar; };
  const std::string hmm = "[Method to Combine Neighboring Probes] (0:HMM, 1:MA) = 0";
  const std::string ums = "[Method to Compute FDR] (0: Estimate from Left Tail; 1: Permutation Test; 2: UMS; 3: No FDR) = 2";
  const std::string permutation =
      "[Method to Compute FDR] (0: Estimate from Left Tail; 1: Permutation Test; 2: UMS; 3: No FDR) = 1";
  // Standardisation is turned off in cases where the MA must equal the raw t.
  const Edit rawMa = {"[Standardize MA Statistics]", {"[Standardize MA Statistics] (0:No; 1:Yes) = 0"}};
  const Case cases[] = {
      {"one sample: the ChIP arrays above a constant",
       {{"[Comparison Type]", {"[Comparison Type] (1: One Sample; 2: Two Sample; 3: Multiple Sample) = 1"}},
        {"[Patterns of Interest]", {"[Patterns of Interest]", "1>1.5"}, 1}},
       [](const Outcome& o, const Outcome&) { return FindsPlanted(o) && o.regions.size() == 1; }},
      {"one sample: a constant above the planted level",
       {{"[Comparison Type]", {"[Comparison Type] (1: One Sample; 2: Two Sample; 3: Multiple Sample) = 1"}},
        {"[Patterns of Interest]", {"[Patterns of Interest]", "1>3.5"}, 1}},
       none},
      {"group ids of [Data] decide the sides",
       {{"1->chip1", {"2->chip1"}}, {"1->chip2", {"2->chip2"}}, {"2->input1", {"1->input1"}}, {"2->input2", {"1->input2"}}},
       none},
      {"the pattern reversed", {{"[Patterns of Interest]", {"[Patterns of Interest]", "2>1"}, 1}}, none},
      {"masking off leaves a probe with a missing value out",
       {},
       [](const Outcome& o, const Outcome&) { return o.fcProbes == 89 && o.run.output.find("1 left out") != std::string::npos; },
       With(&Dataset::missingArray, 0)},
      {"masking on keeps it with the other arrays' values",
       {{"[Masking Bad Data Points]", {"[Masking Bad Data Points] (0:No, 1:Yes) = 1"}}},
       [](const Outcome& o, const Outcome&) { return o.fcProbes == 90 && FindsPlanted(o); },
       With(&Dataset::missingArray, 0)},
      {"truncation upper bound", {{"[Truncation Upper Bound]", {"[Truncation Upper Bound] = 1.0"}}},
       [](const Outcome& o, const Outcome&) { return !o.regions.empty() && Column(o.regions[0], 8) < 1.3; }},
      {"truncation lower bound", {{"[Truncation Lower Bound]", {"[Truncation Lower Bound] = 2.8"}}},
       [](const Outcome& o, const Outcome&) { return o.regions.empty() || Column(o.regions[0], 8) < 0.6; }},
      {"log2 of linear values",
       {{"[Transformation]", {"[Transformation] (0: Identity; 1: log2; 2: logit; 3: exp(x)/1+exp(x)) = 1"}}},
       [](const Outcome& o, const Outcome& d) {
         // The data are 2^x, so log2 recovers the default values. The mean fold change then
         // matches the default run up to float rounding.
         return FindsPlanted(o) && std::abs(Column(o.regions[0], 8) - Column(d.regions[0], 8)) < 1e-4;
       },
       With(&Dataset::linear, true)},
      {"logit leaves out values outside (0, 1)",
       {{"[Transformation]", {"[Transformation] (0: Identity; 1: log2; 2: logit; 3: exp(x)/1+exp(x)) = 2"}},
        {"[Masking Bad Data Points]", {"[Masking Bad Data Points] (0:No, 1:Yes) = 1"}}},
       [](const Outcome& o, const Outcome&) { return o.fcProbes < 90 && o.fcProbes > 0; }},
      {"logit without masking leaves out every probe, and the HMM runs on none",
       {{"[Method to Combine", {hmm}},
        {"[Transformation]", {"[Transformation] (0: Identity; 1: log2; 2: logit; 3: exp(x)/1+exp(x)) = 2"}}},
       [](const Outcome& o, const Outcome&) { return o.fcProbes == 0 && o.regions.empty(); }, Dataset(), "hmm"},
      {"inverse logit bounds the fold change by 1",
       {{"[Transformation]", {"[Transformation] (0: Identity; 1: log2; 2: logit; 3: exp(x)/1+exp(x)) = 3"}}},
       [](const Outcome& o, const Outcome&) {
         // Inverse logit maps every value into (0, 1), so a difference of group means stays below
         // 1 while the plant still leaves it above 0.2.
         return FindsPlanted(o) && Column(o.regions[0], 8) > 0.2 && Column(o.regions[0], 8) < 1;
       }},
      {"HMM", {{"[Method to Combine", {hmm}}},
       [](const Outcome& o, const Outcome&) {
         // Column 6 holds a posterior in HMM mode, so it cannot exceed 1.
         return FindsPlanted(o) && o.header.find("\tmax_posterior\t") != std::string::npos && Column(o.regions[0], 6) <= 1;
       },
       Dataset(), "hmm"},
      {"no FDR", {{"[Method to Compute FDR]", {"[Method to Compute FDR] (0: Estimate from Left Tail; 1: Permutation Test; 2: UMS; 3: No FDR) = 3"}}},
       [](const Outcome& o, const Outcome&) { return FindsPlanted(o) && o.regions[0][11] == "NA"; }},
      {"UMS FDR", {{"[Method to Compute FDR]", {ums}}},
       [](const Outcome& o, const Outcome&) { return FindsPlanted(o) && Column(o.regions[0], 11) <= 1; }},
      {"W 0 unstandardised: the MA is the probe's t", {{"[W]", {"[W] = 0"}}, rawMa},
       [](const Outcome& o, const Outcome&) { return FindsPlanted(o) && o.regions[0][6] == o.regions[0][7]; }},
      {"window boundary 0: the same", {{"[Window Boundary]", {"[Window Boundary] = 0"}}, rawMa},
       [](const Outcome& o, const Outcome&) { return FindsPlanted(o) && o.regions[0][6] == o.regions[0][7]; }},
      {"standardisation off", {rawMa},
       [](const Outcome& o, const Outcome& d) { return FindsPlanted(o) && o.regions[0][6] != d.regions[0][6]; }},
      {"MA cut-off", {{"[Region Boundary Cutoff", {"[Region Boundary Cutoff, MA>] = 1000.0"}}}, none},
      {"expected hybridization length", {{"[Method to Combine", {hmm}}, {"[Expected Hybridization Length]", {"[Expected Hybridization Length] = 2"}}},
       [](const Outcome& o, const Outcome& d) { return o.scoreBar != d.scoreBar; }, Dataset(), "hmm"},
      {"posterior cut-off 0 takes every probe",
       {{"[Method to Combine", {hmm}}, {"[Posterior Probability", {"[Posterior Probability Cutoff, P>] = 0.0"}}},
       [](const Outcome& o, const Outcome&) { return o.regions.size() == 2; }, Dataset(), "hmm"},
      {"G0 selection", {{"[Method to Combine", {hmm}}, {"[G0 Selection", {"[G0 Selection Criteria, p%] = 1.0"}}},
       scoresDiffer, Dataset(), "hmm"},
      {"G1 selection 0: nothing looks enriched", {{"[Method to Combine", {hmm}}, {"[G1 Selection", {"[G1 Selection Criteria, q%] = 0.0"}}},
       none, Dataset(), "hmm"},
      {"selection offset", {{"[Method to Combine", {hmm}}, {"[Selection Offset]", {"[Selection Offset] = 12"}}},
       scoresDiffer, Dataset(), "hmm"},
      {"grid size", {{"[Method to Combine", {hmm}}, {"[Grid Size]", {"[Grid Size] = 3"}}}, scoresDiffer, Dataset(), "hmm"},
      {"permutations and their seed", {{"[Method to Compute FDR]", {permutation}}, {"[Number of Permutations]", {"[Number of Permutations] = 7"}}},
       [](const Outcome& o, const Outcome&) {
         // Without a seed line, the permutation count and seed used are printed to the output.
         return FindsPlanted(o) && o.run.output.find("7 permutations, seed 20050915") != std::string::npos;
       }},
      {"a seed line", {{"[Method to Compute FDR]", {permutation}}, {"[Min No. of Significant", {"[Min No. of Significant Probes within a Region] = 5", "[Random Seed] = 7"}}},
       [](const Outcome& o, const Outcome&) { return o.run.output.find("seed 7\n") != std::string::npos; }},
      // With every array exchangeable, no relabelling keeps the planted
      // difference whole: FDR 0. Groups that cannot exchange arrays leave
      // only the observed labels as the null: FDR 1.
      {"exchangeable groups: one set", {{"[Method to Compute FDR]", {permutation}}},
       [](const Outcome& o, const Outcome&) { return FindsPlanted(o) && Column(o.regions[0], 11) == 0; }},
      {"exchangeable groups: none shared", {{"[Method to Compute FDR]", {permutation}}, {"[Exchangeable Groups]", {"[Exchangeable Groups] = 2", "1", "2"}, 1}},
       [](const Outcome& o, const Outcome&) { return FindsPlanted(o) && Column(o.regions[0], 11) == 1; }},
      {"max gap below the probe spacing", {{"[Max Gap", {"[Max Gap within a Region] = 30"}}}, none},
      {"max run of failing probes 1 splits two blocks 3 probes apart",
       {{"[W]", {"[W] = 0"}}, {"[Max Run", {"[Max Run of Insignificant Probes within a Region] = 2"}}},
       [](const Outcome& o, const Outcome&) { return o.regions.size() == 2; }, With(&Dataset::enriched, TwoBlocks())},
      {"max run of failing probes 3 joins them", {{"[W]", {"[W] = 0"}}},
       [](const Outcome& o, const Outcome&) {
         // With W 0 the blocks are probes 20-29 (1700-2015) and 33-42 (2155-2470). The three plain
         // probes between them stay under the default run limit of 5, so one region spans 1700 to
         // 2470.
         return o.regions.size() == 1 && std::stoi(o.regions[0][2]) <= 1700 && std::stoi(o.regions[0][3]) >= 2470;
       },
       With(&Dataset::enriched, TwoBlocks())},
      {"min region length", {{"[Min Region Length]", {"[Min Region Length] = 1000"}}}, none},
      {"min significant probes", {{"[Min No. of Significant", {"[Min No. of Significant Probes within a Region] = 26"}}}, none},
  };
  // Both default runs are made once, each in its own folder. Every case that compares with them
  // needs both to have found the plant.
  ScratchFolder base;
  WriteArrays(base.path().string(), Dataset());
  const Outcome defaults = RunPeaks(base, DefaultLines(base.path().string()));
  ASSERT_TRUE(FindsPlanted(defaults)) << defaults.run.output;
  ScratchFolder hmmBase;
  WriteArrays(hmmBase.path().string(), Dataset());
  Lines hmmLines = DefaultLines(hmmBase.path().string());
  Apply(hmmLines, {"[Method to Combine", {hmm}});
  const Outcome hmmDefaults = RunPeaks(hmmBase, hmmLines, "run", "hmm");
  ASSERT_TRUE(FindsPlanted(hmmDefaults)) << hmmDefaults.run.output;
  // Each case gets a fresh folder, so outputs from other cases or the defaults cannot be read by
  // mistake.
  for (const auto& c : cases) {
    ScratchFolder folder;
    WriteArrays(folder.path().string(), c.data);
    Lines lines = DefaultLines(folder.path().string());
    for (const auto& edit : c.edits) Apply(lines, edit);
    const Outcome o = RunPeaks(folder, lines, "run", c.method);
    // A failed run stops the whole test at that case, with its label and the tool's output.
    ASSERT_EQ(o.run.status, 0) << c.label << "\n" << o.run.output;
    EXPECT_TRUE(c.effect(o, c.method == "hmm" ? hmmDefaults : defaults))
        << c.label << "\n" << o.run.output << ReadFile(folder / "run_all.cod");
  }
}

// Compares max_t of a one-sample test under two variance settings, on inputs four times noisier
// than the ChIP arrays.
TEST(ArrayPeaks, CommonVarianceGroupsPoolOnlyTheGroupsTheyList) {
  // Group 1 against a constant uses group 1's variance alone: pooled with
  // the noisier inputs it is larger and the t smaller. (Two groups of
  // equal size compared with each other give the same t either way.)
  const auto maxT = [](const Lines& variance) {
    // Each call builds its own folder and dataset, so the two runs differ only in their variance
    // lines.
    ScratchFolder folder;
    WriteArrays(folder.path().string(), With(&Dataset::inputNoise, 4.0));
    Lines lines = DefaultLines(folder.path().string());
    Apply(lines, {"[Comparison Type]", {"[Comparison Type] (1: One Sample; 2: Two Sample; 3: Multiple Sample) = 1"}});
    Apply(lines, {"[Patterns of Interest]", {"[Patterns of Interest]", "1>1.5"}, 1});
    // extra 2 removes "1 2" and the blank line after the count, so the given lines replace the
    // whole default list.
    Apply(lines, {"[Common Variance Groups]", variance, 2});
    const Outcome o = RunPeaks(folder, lines);
    EXPECT_TRUE(FindsPlanted(o)) << o.run.output;
    // Column 7 is max_t. 0 stands in when no region was found, which the expectation above already
    // reports as a failure.
    return o.regions.empty() ? 0.0 : Column(o.regions[0], 7);
  };
  const double pooled = maxT({"[Common Variance Groups] = 1", "1 2"});
  const double own = maxT({"[Common Variance Groups] = 2", "1", "2"});
  // Pooling with the inputs' larger variance must shrink the t. Dropping the inputs must raise it
  // by over half.
  EXPECT_GT(own, 1.5 * pooled);
}

TEST(ArrayPeaks, PlacesOutputsByTitleFolderAndLibrary) {
  // BARs named by full path from another folder; the outputs go to the
  // working directory under the title, one pair per library.
  ScratchFolder data, results;
  // The second library's block covers probes 40-55, or 2400-2925, so its region cannot be mistaken
  // for library 1's at 1700-2190.
  WriteArrays(data.path().string(), Dataset());
  Dataset second;
  second.enriched = {{40, 55}};
  second.suffix = "_2";
  WriteArrays(data.path().string(), second);
  // With two libraries, every sample line is followed by chip1.bar and then chip1_2.bar, and so
  // on.
  Lines lines = DefaultLines(results.path().string(), 2);
  for (auto& line : lines) {
    // Each BAR line becomes a full path into the data folder, so the tool finds the inputs outside
    // its working directory.
    if (line.size() > 4 && line.substr(line.size() - 4) == ".bar") line = data / line;
  }
  Apply(lines, {"[Project Title]", {"[Project Title] = peaks"}});
  const Outcome o = RunPeaks(results, lines, "peaks");
  ASSERT_EQ(o.run.status, 0) << o.run.output;
  // The results folder holds only the argument file and the outputs: one fold-change and one score
  // BAR per library, plus one region table.
  EXPECT_EQ(results.Files(), (std::vector<std::string>{"args.txt", "peaks_1.fc.bar", "peaks_1.ma.bar", "peaks_2.fc.bar",
                                                       "peaks_2.ma.bar", "peaks_all.cod"}));
  std::set<std::string> found;
  for (const auto& r : o.regions) found.insert(r[5] + ":" + r[2]);
  ASSERT_EQ(o.regions.size(), 2u) << ReadFile(results / "peaks_all.cod");
  // One region must come from each library: whichever row is not library 1's must be library 2's.
  EXPECT_EQ(o.regions[0][5] == "1" ? o.regions[1][5] : o.regions[0][5], "2");
}

// The low cut-off and minimums make noise form regions too, so the permutation FDR is computed for
// many rows. Two runs in one folder must then agree byte for byte.
TEST(ArrayPeaks, PermutationFdrIsTheSameOnEveryRun) {
  ScratchFolder folder;
  WriteArrays(folder.path().string(), Dataset());
  Lines lines = DefaultLines(folder.path().string());
  Apply(lines, {"[Method to Compute FDR]", {"[Method to Compute FDR] (0: Estimate from Left Tail; 1: Permutation Test; 2: UMS; 3: No FDR) = 1"}});
  Apply(lines, {"[Region Boundary Cutoff", {"[Region Boundary Cutoff, MA>] = 1.0"}});
  Apply(lines, {"[Min No. of Significant", {"[Min No. of Significant Probes within a Region] = 1"}});
  Apply(lines, {"[Min Region Length]", {"[Min Region Length] = 1"}});
  const Outcome first = RunPeaks(folder, lines);
  ASSERT_EQ(first.run.status, 0) << first.run.output;
  const std::string cod = ReadFile(folder / "run_all.cod");
  const Outcome second = RunPeaks(folder, lines);
  EXPECT_EQ(ReadFile(folder / "run_all.cod"), cod);
  EXPECT_EQ(first.run.output, second.run.output);
  // The low cut-off calls noise too: those rows carry FDRs above the planted one's.
  ASSERT_GT(first.regions.size(), 1u) << cod;
  EXPECT_TRUE(FindsPlanted(first));
  // The rows are ordered with the planted region first, and the last noise row must carry a higher
  // FDR.
  EXPECT_GT(Column(first.regions.back(), 11), Column(first.regions[0], 11)) << cod;
}

// Each case must end with status 1, print its message, and leave only the inputs and args.txt in
// the folder.
TEST(ArrayPeaks, RefusesBadInputNamingTheLineOrFileAndWritesNothing) {
  struct Case {
    const char* label;
    std::vector<Edit> edits;
    std::string message;
    Dataset data = Dataset();
  };
  // In the last case differentArray 2 is input1, so input1.bar is the file named as differing from
  // the other arrays.
  const Case cases[] = {
      {"a missing line", {{"[W]", {}}}, "args.txt:"},
      {"a missing line is named", {{"[W]", {}}}, "expected the line [W], found: [Window Boundary] = 300"},
      {"not a number", {{"[Grid Size]", {"[Grid Size] = lots"}}}, "[Grid Size] is not a whole number: lots"},
      {"not a real number", {{"[Truncation Lower Bound]", {"[Truncation Lower Bound] = low"}}}, "[Truncation Lower Bound] is not a number: low"},
      {"out of range", {{"[Transformation]", {"[Transformation] (0: Identity; 1: log2; 2: logit; 3: exp(x)/1+exp(x)) = 4"}}},
       "[Transformation] must lie between 0 and 3"},
      {"a pattern it cannot parse", {{"[Patterns of Interest]", {"[Patterns of Interest]", "1>>2"}, 1}}, "pattern 1>>2: "},
      {"a pattern against the comparison type", {{"[Comparison Type]", {"[Comparison Type] = 1"}}}, "a one-sample comparison compares groups with constants"},
      {"fewer group lines than counted", {{"[Common Variance Groups]", {"[Common Variance Groups] = 2", "1 2"}, 1}},
       "[Common Variance Groups]: not a group number from 1 to 2: [Method"},
      {"a group listed twice", {{"[Exchangeable Groups]", {"[Exchangeable Groups] = 2", "1 2", "2"}, 1}}, "group 2 is listed twice"},
      {"a BAR that is not there", {{"chip2.bar", {"nothere.bar"}}}, "nothere.bar"},
      {"a sample without its BAR line", {{"chip1.bar", {}}}, "expected the BAR file of library 1 of sample chip1"},
      {"the file cut short", {{"[Masking", {}, 100}}, "the file ends where the line [Masking Bad Data Points] should be"},
      {"a line after the last", {{"[Min No. of Significant", {"[Min No. of Significant Probes within a Region] = 5", "more"}}},
       "unexpected line after the last setting"},
      {"arrays on other probes", {}, "input1.bar: the probes differ from those of", With(&Dataset::differentArray, 2)},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    WriteArrays(folder.path().string(), c.data);
    // Listed before the run. The folder holds just the four BARs, and the run should add only its
    // argument file.
    const auto inputs = folder.Files();
    Lines lines = DefaultLines(folder.path().string());
    for (const auto& edit : c.edits) Apply(lines, edit);
    const Outcome o = RunPeaks(folder, lines);
    EXPECT_EQ(o.run.status, 1) << c.label << "\n" << o.run.output;
    EXPECT_NE(o.run.output.find(c.message), std::string::npos) << c.label << "\n" << o.run.output;
    auto expected = inputs;
    // lower_bound puts args.txt where a sorted listing has it, so the two lists compare equal when
    // nothing else was written.
    expected.insert(std::lower_bound(expected.begin(), expected.end(), "args.txt"), "args.txt");
    EXPECT_EQ(folder.Files(), expected) << c.label;
  }
}

}  // namespace
}  // namespace korvan::tools::test
