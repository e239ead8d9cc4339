// gibbs_discover run as a process on small planted sets: the motif found
// with a fixed seed, the strands the argument and prior files allow, a
// seed matrix choosing which of two motifs is taken, argument files with a
// missing line or a bad number refused, the same bytes whatever the thread
// count, and the result workspace merged by the workbench.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

constexpr const char* kWordA = "TTGCCAAGGA";
constexpr const char* kWordB = "GACGTTCTAC";

std::string ReverseComplement(std::string word) {
  std::reverse(word.begin(), word.end());
  for (char& base : word) base = base == 'A' ? 'T' : base == 'C' ? 'G' : base == 'G' ? 'C' : 'A';
  return word;
}

struct Planted {
  std::string fasta;
  std::vector<int> startsA, startsB;  // 0-based, per sequence; -1 when none
};

// SEQUENCES random sequences of LENGTH bases, each with word A (on the
// minus strand in every other sequence) and, WITHB, word B after it.
Planted PlantedSet(int sequences, int length, bool withB) {
  std::uint64_t state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>(state >> 33);
  };
  Planted planted;
  const std::string a = kWordA, b = kWordB;
  for (int n = 0; n < sequences; ++n) {
    std::string bases;
    for (int i = 0; i < length; ++i) bases += "ACGT"[next() % 4];
    const int half = length / 2;
    const int startA = next() % (half - 10);
    bases.replace(static_cast<std::size_t>(startA), a.size(), n % 2 == 0 ? a : ReverseComplement(a));
    planted.startsA.push_back(startA);
    if (withB) {
      const int startB = half + next() % (half - 10);
      bases.replace(static_cast<std::size_t>(startB), b.size(), b);
      planted.startsB.push_back(startB);
    }
    planted.fasta += ">seq" + std::to_string(n + 1) + " planted\n" + bases + "\n";
  }
  return planted;
}

struct Arguments {
  int motifs = 1;
  int iterations = 300;
  std::string strandsLine;       // "[Strands] = 1\n" or empty
  std::string seedLines;         // after [Init Motif Matrix]; K "NULL" lines when empty
  std::string flags = "0";       // [Use *.cs?] and [Use Fitted Background?]
};

// The argument file as the workbench writes it, in FOLDER, for FOLDER/in.fa and output FOLDER/g.
std::string ArgumentFile(const ScratchFolder& folder, const Arguments& a) {
  std::string seeds = a.seedLines, widths;
  for (int k = 0; k < a.motifs; ++k) {
    if (a.seedLines.empty()) seeds += "NULL\n";
    widths += (k == 0 ? "" : ",") + std::string("10");
  }
  return "[FASTA Sequence] = " + folder / "in.fa" + "\n[Output File] = " + folder / "g" +
         "\n[Use *.cs?] (0:No; 1:Yes) = " + a.flags + "\n[CS Prefix] = NULL\n[CS Likelihood f] = NULL\n" +
         a.strandsLine + "[Motif Number K] = " + std::to_string(a.motifs) +
         "\n[Mean Motif Length Lamda] = 10\n[Maximal Motif Length Allowed] = 20\n[Init Motif Length L] = " + widths +
         "\n[Init Motif Matrix]\n" + seeds + "[Init Motif Abundance] = " + folder / "g.freqp" +
         "\n[Init Module Size D] = 3.0\n[Module Length] = 100\n[Sample Module Length?] (0:No; 1:Yes) = 0\n"
         "[Order of Background Markov Chain] = 1\n[Use Fitted Background?] (0:No; 1:Yes) = " +
         a.flags + "\n[Fitted Background Prefix] = NULL\n[MCMC Iteration] = " + std::to_string(a.iterations) +
         "\n[Use RepeatMasked data?] = 0\n";
}

// The prior rows in the workbench's text mode: each ends with CR CR LF.
std::string PriorFile(const std::vector<std::string>& motifRows) {
  std::string text = "1000 0\r\r\n";
  for (const auto& row : motifRows) text += row + "\r\r\n";
  return text;
}

ToolRun Discover(const ScratchFolder& folder, const std::string& fasta, const std::string& arguments,
                 const std::string& priors, std::vector<std::string> options = {}) {
  WriteFile(folder / "in.fa", fasta);
  WriteFile(folder / "g.arg", arguments);
  WriteFile(folder / "g.freqp", priors);
  options.push_back(folder / "g.arg");
  return RunTool("gibbs_discover", options);
}

// The most frequent base of each row of a MAT file of counts.
std::string Consensus(const std::string& matrix) {
  std::string word;
  for (const auto& row : Rows(matrix)) {
    std::size_t top = 0;
    for (std::size_t b = 1; b < 4; ++b) {
      if (std::stod(row.at(b)) > std::stod(row.at(top))) top = b;
    }
    word += "ACGT"[top];
  }
  return word;
}

// How many of the site table's rows for MOTIF start within 2 bases of the planted STARTS.
int SitesNear(const std::string& table, const std::string& motif, const std::vector<int>& starts) {
  int near = 0;
  for (const auto& row : Rows(table)) {
    if (row.at(0) != motif) continue;
    const int n = std::stoi(row.at(1).substr(3)) - 1;
    const int position = std::stoi(row.at(2)) - 1;
    if (std::abs(position - starts.at(static_cast<std::size_t>(n))) <= 2) ++near;
  }
  return near;
}

TEST(GibbsDiscover, FindsAPlantedMotifOnBothStrands) {
  ScratchFolder folder;
  const Planted planted = PlantedSet(12, 80, false);
  const ToolRun run = Discover(folder, planted.fasta, ArgumentFile(folder, {}), PriorFile({"2 2"}));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("seed 20260601"), std::string::npos) << run.output;
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"g.arg", "g.freqp", "g.kvs", "g.matl", "g_1.mat",
                                                      "g_sites.txt", "in.fa"}));
  const std::string consensus = Consensus(ReadFile(folder / "g_1.mat"));
  EXPECT_TRUE(consensus.find(kWordA) != std::string::npos ||
              consensus.find(ReverseComplement(kWordA)) != std::string::npos)
      << consensus;
  const std::string table = ReadFile(folder / "g_sites.txt");
  EXPECT_GE(SitesNear(table, "g_1", planted.startsA), 11) << table;
  EXPECT_EQ(ReadFile(folder / "g.matl").substr(0, 8), "g_1.mat\t");
}

struct StrandCase {
  const char* label;
  std::string strandsLine;
  std::string motifRow;
  std::string allowed;  // the strands the sites may take
};

void PrintTo(const StrandCase& c, std::ostream* out) { *out << c.label; }

class GibbsStrands : public ::testing::TestWithParam<StrandCase> {};

// Word A lies on the minus strand in every other sequence: a sampler held
// to one strand still finds half the sites, all on that strand.
TEST_P(GibbsStrands, SitesTakeOnlyTheStrandsAllowed) {
  const StrandCase& c = GetParam();
  ScratchFolder folder;
  Arguments arguments;
  arguments.strandsLine = c.strandsLine;
  const ToolRun run =
      Discover(folder, PlantedSet(12, 80, false).fasta, ArgumentFile(folder, arguments), PriorFile({c.motifRow}));
  ASSERT_EQ(run.status, 0) << run.output;
  const auto rows = Rows(ReadFile(folder / "g_sites.txt"));
  EXPECT_GE(rows.size(), 5u);
  std::string seen;
  for (const auto& row : rows) {
    if (seen.find(row.at(3)) == std::string::npos) seen += row.at(3);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    StrandsLineAndPriors, GibbsStrands,
    ::testing::Values(StrandCase{"both_strands", "", "2 2", "+-"},
                      StrandCase{"forward_strand_only", "[Strands] = 1\n", "2 2", "+"},
                      StrandCase{"minus_prior_zero", "", "2 0", "+"},
                      StrandCase{"plus_prior_zero", "", "0 2", "-"},
                      StrandCase{"forward_only_wins_over_minus_prior", "[Strands] = 1\n", "2 9", "+"}),
    [](const auto& info) { return std::string(info.param.label); });

// Every sequence holds words A and B; one short sweep from a seed matrix
// gathers the sites of the word the seed describes.
TEST(GibbsDiscover, SeedMatrixChoosesTheMotifTaken) {
  const Planted planted = PlantedSet(12, 100, true);
  for (const bool seedB : {false, true}) {
    ScratchFolder folder;
    std::string matrix;
    for (const char base : std::string(seedB ? kWordB : kWordA)) {
      for (const char b : std::string("ACGT")) matrix += std::string(b == base ? "9" : "1") + (b == 'T' ? "\n" : "\t");
    }
    WriteFile(folder / "seed.mat", matrix);
    Arguments arguments;
    arguments.iterations = 1;
    arguments.seedLines = "seed.mat\n";  // from the argument file's folder
    const ToolRun run =
        Discover(folder, planted.fasta, ArgumentFile(folder, arguments), PriorFile({"2 2"}));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string table = ReadFile(folder / "g_sites.txt");
    EXPECT_GE(SitesNear(table, "g_1", seedB ? planted.startsB : planted.startsA), 10) << seedB << "\n" << table;
    EXPECT_EQ(SitesNear(table, "g_1", seedB ? planted.startsA : planted.startsB), 0) << seedB << "\n" << table;
  }
}

struct BadCase {
  const char* label;
  std::string from, to;  // replaced in the argument file
  std::string priors;
  std::string expected;  // in the message
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.label; }

class GibbsBadArguments : public ::testing::TestWithParam<BadCase> {};

TEST_P(GibbsBadArguments, RefusedWithTheLineNamedAndNothingWritten) {
  const BadCase& c = GetParam();
  ScratchFolder folder;
  std::string arguments = ArgumentFile(folder, {});
  if (!c.from.empty()) {
    const auto at = arguments.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    arguments.replace(at, c.from.size(), c.to);
  }
  const ToolRun run = Discover(folder, PlantedSet(4, 40, false).fasta, arguments, c.priors);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"g.arg", "g.freqp", "in.fa"}));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GibbsBadArguments,
    ::testing::Values(
        BadCase{"missing_motif_number", "[Motif Number K] = 1\n", "", PriorFile({"2 2"}),
                "g.arg:6: the line [Motif Number K] is missing"},
        BadCase{"iterations_not_a_number", "[MCMC Iteration] = 300", "[MCMC Iteration] = 3e2", PriorFile({"2 2"}),
                "g.arg:19: the value of [MCMC Iteration] must be a whole number"},
        BadCase{"negative_mean_length", "Lamda] = 10", "Lamda] = -4", PriorFile({"2 2"}),
                "g.arg:7: the value of [Mean Motif Length Lamda]"},
        BadCase{"module_size_not_a_number", "[Init Module Size D] = 3.0", "[Init Module Size D] = three",
                PriorFile({"2 2"}), "g.arg:13: the value of [Init Module Size D] must be a number"},
        BadCase{"seed_lines_more_than_motifs", "Matrix]\nNULL\n", "Matrix]\nNULL\nNULL\n", PriorFile({"2 2"}),
                "g.arg:13: [Init Motif Matrix] must be followed by one line per motif"},
        BadCase{"file_ends_early", "[Use RepeatMasked data?] = 0\n", "", PriorFile({"2 2"}),
                "g.arg:20: the line [Use RepeatMasked data?] is missing (the file ends)"},
        BadCase{"prior_rows_fewer_than_motifs", "", "", PriorFile({}), "g.freqp:2: needs a row for the background"},
        BadCase{"prior_not_a_number", "", "", PriorFile({"2 x"}), "g.freqp:2: a row must hold two pseudo-counts"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GibbsDiscover, SameBytesWhateverTheThreadsAndUnusedLinesSaidToBeIgnored) {
  const Planted planted = PlantedSet(10, 100, true);
  Arguments arguments;
  arguments.motifs = 2;
  arguments.iterations = 60;
  arguments.flags = "1";
  std::vector<std::string> outputs;
  for (const char* threads : {"1", "2"}) {
    ScratchFolder folder;
    const ToolRun run = Discover(folder, planted.fasta, ArgumentFile(folder, arguments), PriorFile({"2 2", "2 2"}),
                                 {"-threads", threads, "-chains", "3", "-seed", "7"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[Use *.cs?] is 1"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[Use Fitted Background?] is 1"), std::string::npos) << run.output;
    std::string all;
    for (const auto& file : folder.Files()) {
      if (file.starts_with("g_") || file == "g.matl") all += file + "\n" + ReadFile(folder / file);
    }
    outputs.push_back(all);
  }
  EXPECT_EQ(outputs[0], outputs[1]);
}

TEST(GibbsDiscover, ResultWorkspaceMergesIntoTheProject) {
  ScratchFolder folder;
  const ToolRun run =
      Discover(folder, PlantedSet(12, 80, false).fasta, ArgumentFile(folder, {}), PriorFile({"2 2"}));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string workspace = folder / "study.kvs";
  const ToolRun merge = RunProgram({"-w", workspace, "merge", folder / "g.kvs"}, KORVAN_CLI);
  ASSERT_EQ(merge.status, 0) << merge.output;
  const ToolRun tree = RunProgram({"-w", workspace, "tree"}, KORVAN_CLI);
  ASSERT_EQ(tree.status, 0) << tree.output;
  for (const char* item : {"g_1.mat", "g.matl", "g_sites.txt"}) {
    EXPECT_NE(tree.output.find(item), std::string::npos) << item << "\n" << tree.output;
  }
  const ToolRun exported = RunProgram({"-w", workspace, "export", "motif/g_1.mat", folder / "back.kvs"}, KORVAN_CLI);
  ASSERT_EQ(exported.status, 0) << exported.output;
  EXPECT_NE(ReadFile(folder / "back.kvs").find("file_path=" + folder / "g_1.mat"), std::string::npos);
}

}  // namespace
}  // namespace korvan::tools::test
