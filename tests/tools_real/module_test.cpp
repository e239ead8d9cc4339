// MistalScan run as a process: two strong motifs planted close together
// make a module, on either strand; one planted alone does not, nor two
// sites of the same motif; -r 0 keeps
// to the forward strand; the thread count changes nothing; bad input is
// refused naming the file, leaving no output.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// Motif 1 reads ACGTAC, motif 2 CCTTAG; the workbench's line ends.
constexpr const char* kMotifs =
    ">6\r\n\r20 0 0 0\r\n\r0 20 0 0\r\n\r0 0 20 0\r\n\r0 0 0 20\r\n\r20 0 0 0\r\n\r0 20 0 0\r\n\r"
    ">6\r\n\r0 20 0 0\r\n\r0 20 0 0\r\n\r0 0 0 20\r\n\r0 0 0 20\r\n\r20 0 0 0\r\n\r0 0 20 0\r\n\r";
// Each site spells its matrix's preferred base at every row: ACGTAC for the first block of
// kMotifs, CCTTAG for the second.
constexpr const char* kSiteOne = "ACGTAC";
constexpr const char* kSiteTwo = "CCTTAG";

// Reverses the bases, then swaps A with T and C with G; any character other than A, C or G comes
// out as T's partner, A.
std::string ReverseComplement(const std::string& bases) {
  std::string other(bases.rbegin(), bases.rend());
  for (char& b : other) b = b == 'A' ? 'T' : b == 'C' ? 'G' : b == 'G' ? 'C' : 'A';
  return other;
}

// 150 random bases (a fixed draw) with SITES written in at 0-based places.
std::string Planted(unsigned seed, const std::vector<std::pair<std::size_t, std::string>>& sites) {
  // The seed fixes the background draw, so each named sequence is the same on every run.
  std::mt19937 random(seed);
  std::string bases(150, 'A');
  for (char& b : bases) b = "ACGT"[random() % 4];
  // Sites overwrite bases at 0-based places; the tool reports 1-based starts, so a site put at 30
  // shows as 31.
  for (const auto& [at, site] : sites) bases.replace(at, site.size(), site);
  return bases;
}

// "pair" and "minus" hold both motifs 40 bases apart, on the forward and reverse strand; "lone"
// holds motif 1 once; "twice" holds motif 1 at both places, testing that two sites of one motif
// make no module.
std::string Fasta() {
  return ">pair planted forward\n" + Planted(4, {{30, kSiteOne}, {70, kSiteTwo}}) +
         "\n>lone\n" + Planted(2, {{50, kSiteOne}}) +
         "\n>minus\n" + Planted(3, {{30, ReverseComplement(kSiteOne)}, {70, ReverseComplement(kSiteTwo)}}) +
         "\n>twice\n" + Planted(6, {{30, kSiteOne}, {70, kSiteOne}}) + "\n";
}

// The strand value sits at index 5, right after "-r"; the tool writes its counts to "scan" and its
// modules to "scan_module.txt".
std::vector<std::string> ScanArguments(const ScratchFolder& folder, const std::string& strands) {
  return {"-i", folder / "in.fa", "-o", folder / "scan", "-r", strands, "-K", "2", "-L", "100",
          "-M", folder / "scan_motifs.txt", "-x", "0.005", "-b", "0"};
}

struct StrandCase {
  const char* label;
  const char* strands;
  std::vector<std::string> modules;  // sequence and sites of each module row
  std::vector<std::string> counts;   // per sequence
};

// Lets gtest print a failing case by its label.
void PrintTo(const StrandCase& c, std::ostream* out) { *out << c.label; }

class ModuleScan : public ::testing::TestWithParam<StrandCase> {};

TEST_P(ModuleScan, FindsThePlantedPairsAndNotTheLoneSite) {
  const StrandCase& c = GetParam();
  ScratchFolder folder;
  WriteFile(folder / "in.fa", Fasta());
  WriteFile(folder / "scan_motifs.txt", kMotifs);
  const ToolRun run = RunTool("MistalScan", ScanArguments(folder, c.strands));
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> modules;
  for (const auto& row : Rows(ReadFile(folder / "scan_module.txt"))) {
    ASSERT_EQ(row.size(), 6U);
    // The module spans its sites.
    EXPECT_LE(std::stoi(row[1]), 31);
    EXPECT_GE(std::stoi(row[2]), 76);
    EXPECT_GT(std::stod(row[4]), 0.5);
    modules.push_back(row[0] + " " + row[5]);
  }
  EXPECT_EQ(modules, c.modules);
  std::vector<std::string> counts;
  // Only four-column rows are per-sequence counts: the sequence name and, in the fourth column,
  // its module count.
  for (const auto& row : Rows(ReadFile(folder / "scan"))) {
    if (row.size() == 4) counts.push_back(row[0] + " " + row[3]);
  }
  EXPECT_EQ(counts, c.counts);
}

// With -r 0 the "minus" sequence finds no module, as both its sites lie on the reverse strand.
const StrandCase kStrandCases[] = {
    {"both_strands", "1",
     {"pair motif1:31+,motif2:71+", "minus motif1:31-,motif2:71-"},
     {"pair 1", "lone 0", "minus 1", "twice 0"}},
    {"forward_only", "0", {"pair motif1:31+,motif2:71+"}, {"pair 1", "lone 0", "minus 0", "twice 0"}},
};

INSTANTIATE_TEST_SUITE_P(Strands, ModuleScan, ::testing::ValuesIn(kStrandCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ModuleScanThreads, OneThreadWritesWhatSeveralDo) {
  ScratchFolder folder;
  // Three copies of the input give several sequences to share among threads; the output of one
  // thread and of three is compared byte for byte.
  WriteFile(folder / "in.fa", Fasta() + Fasta() + Fasta());
  WriteFile(folder / "scan_motifs.txt", kMotifs);
  std::vector<std::string> outputs;
  for (const char* threads : {"1", "3"}) {
    std::vector<std::string> arguments = ScanArguments(folder, "1");
    // ScanArguments sets no thread count, so -t is appended.
    arguments.insert(arguments.end(), {"-t", threads});
    ASSERT_EQ(RunTool("MistalScan", arguments).status, 0);
    outputs.push_back(ReadFile(folder / "scan") + ReadFile(folder / "scan_module.txt"));
  }
  EXPECT_EQ(outputs[0], outputs[1]);
}

struct BadScan {
  const char* label;
  const char* motifs;               // null: no motif file
  std::vector<std::string> change;  // option and value put in place of the usual
  int status;
  const char* message;  // after the named file, or alone when FILE is empty
  const char* file;
};

void PrintTo(const BadScan& c, std::ostream* out) { *out << c.label; }

class ModuleScanRefuses : public ::testing::TestWithParam<BadScan> {};

TEST_P(ModuleScanRefuses, NamesTheProblemAndWritesNothing) {
  const BadScan& c = GetParam();
  ScratchFolder folder;
  WriteFile(folder / "in.fa", Fasta());
  // Without motifs, no motif file is written and -M names a path that does not exist.
  if (c.motifs) WriteFile(folder / "scan_motifs.txt", c.motifs);
  std::vector<std::string> arguments = ScanArguments(folder, "1");
  // Each option and value pair replaces the value after every matching option, e.g. {"-K", "3"}
  // turns the "2" after -K into "3"; an option absent from ScanArguments is never added.
  for (std::size_t i = 0; i + 1 < c.change.size(); i += 2) {
    for (std::size_t a = 0; a + 1 < arguments.size(); ++a) {
      if (arguments[a] == c.change[i]) arguments[a + 1] = c.change[i + 1];
    }
  }
  const ToolRun run = RunTool("MistalScan", arguments);
  EXPECT_EQ(run.status, c.status);
  // An empty FILE makes the search string the message alone; "missing_sequences" puts its path in
  // the message instead.
  const std::string file = *c.file ? folder / c.file : "";
  EXPECT_NE(run.output.find(file + c.message), std::string::npos) << run.output;
  std::vector<std::string> inputs = {"in.fa"};
  if (c.motifs) inputs.push_back("scan_motifs.txt");
  // After a refusal the folder must hold only the inputs written here, so no partial output is
  // left.
  EXPECT_EQ(folder.Files(), inputs);
}

// Status 1 marks unreadable or inconsistent files, 2 option values out of range.
const BadScan kBadScans[] = {
    {"missing_motif_file", nullptr, {}, 1, ": ", "scan_motifs.txt"},
    {"count_line_not_matching", ">3\r\n\r1 0 0 0\r\n\r0 1 0 0\r\n\r", {}, 1,
     ":1: the count line announces 3 rows, the motif has 2", "scan_motifs.txt"},
    {"fewer_motifs_than_k", kMotifs, {"-K", "3"}, 1, ": the file holds 2 motifs, -K gives 3", "scan_motifs.txt"},
    {"missing_sequences", kMotifs, {"-i", "/nonexistent/in.fa"}, 1, "/nonexistent/in.fa: ", ""},
    {"strands_not_0_or_1", kMotifs, {"-r", "2"}, 2, "option -r takes 1 (both strands) or 0", ""},
    {"rate_above_1", kMotifs, {"-x", "1.5"}, 2, "option -x takes a rate above 0 and below 1", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, ModuleScanRefuses, ::testing::ValuesIn(kBadScans),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace korvan::tools::test
