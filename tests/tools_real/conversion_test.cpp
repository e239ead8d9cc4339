// Each conversion tool on its fixtures, run as the workbench runs it: the
// output must equal the expected file byte for byte and be the only file
// the run leaves.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

struct Conversion {
  const char* label;
  const char* tool;
  const char* input;                 // fixture
  std::vector<std::string> options;  // after -i IN -o OUT
  const char* expected;              // fixture
};

void PrintTo(const Conversion& c, std::ostream* out) { *out << c.label; }

class ConversionOutput : public ::testing::TestWithParam<Conversion> {};

TEST_P(ConversionOutput, EqualsTheExpectedFile) {
  const Conversion& c = GetParam();
  ScratchFolder folder;
  const std::string output = folder / "out";
  std::vector<std::string> arguments = {"-i", Fixture(c.input), "-o", output};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ToolRun run = RunTool(c.tool, arguments);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(output), ReadFile(Fixture(c.expected)));
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"out"}) << "no temporary file is left";
}

const Conversion kConversions[] = {
    // Track, browser and "#" lines skipped; CR LF; blank-separated; a name
    // that looks like a chromosome and a missing one give region_N; the
    // empty region is left out.
    {"bed_to_cod", "regconv_frombed", "regions.bed", {}, "regions.cod"},
    // Values dropped, a missing strand kept as '.', CR LF and a blank line.
    {"cod_to_bed", "regconv_tobed", "peaks.cod", {}, "peaks.bed"},
    // Version 2 with a trailer and a strand-tagged sequence; version 1.
    {"bar2_to_txt", "signal_bin2txt", "signal.bar", {}, "signal.txt"},
    {"bar1_to_txt", "signal_bin2txt", "signal_v1.bar", {}, "signal.txt"},
    // Lower case to N, other letters and the line layout kept; gzip input.
    {"hard_mask", "fa_hardmask", "soft.fa", {}, "soft.N.fa"},
    {"hard_mask_gzip", "fa_hardmask", "soft.fa.gz", {}, "soft.N.fa"},
    // Skipped flags; a reverse read's end from its CIGAR (clips, deletions,
    // insertions, a splice); the same reads in all three encodings.
    {"sam", "readconv_sam", "reads.sam", {}, "reads.aln"},
    {"bam", "readconv_sam", "reads.bam", {}, "reads.aln"},
    {"cram", "readconv_sam", "reads.cram", {}, "reads.aln"},
    // Unique codes only; -r puts a reverse read on its rightmost base; a
    // shift moves reads downstream and drops one pushed before position 1.
    {"eland_result_r", "readconv_eland", "eland_result.txt", {"-s", "0", "-r"}, "eland_result.r.aln"},
    {"eland_result_shift", "readconv_eland", "eland_result.txt", {"-s", "5"}, "eland_result.s5.aln"},
    // The mismatch rule: a single best hit within -m mismatches.
    {"eland_multi_m1", "readconv_eland", "eland_multi.txt", {"-s", "0", "-r"}, "eland_multi.m1.aln"},
    {"eland_multi_m2", "readconv_eland", "eland_multi.txt", {"-m", "2", "-s", "0", "-r"}, "eland_multi.m2.aln"},
    {"eland_multi_m0", "readconv_eland", "eland_multi.txt", {"-m", "0", "-s", "0", "-r"}, "eland_multi.m0.aln"},
    // Matched, passed-filter reads; the 5' end, then the shift.
    {"export_shift12", "readconv_illumina", "export.txt", {"-s", "12"}, "export.s12.aln"},
    {"export_shift0", "readconv_illumina", "export.txt", {"-s", "0"}, "export.s0.aln"},
    {"export_negative_shift", "readconv_illumina", "export.txt", {"-s", "-4"}, "export.s-4.aln"},
};

INSTANTIATE_TEST_SUITE_P(Tools, ConversionOutput, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ElandAppend, AddsToThePresentContentAndCreatesAMissingFile) {
  ScratchFolder folder;
  const std::string output = folder / "all.aln";
  const std::vector<std::string> arguments = {"-m", "1", "-i", Fixture("eland_result.txt"),
                                              "-o", output, "-s", "0", "-a", "-r"};
  ASSERT_EQ(RunTool("readconv_eland", arguments).status, 0);
  const std::string once = ReadFile(Fixture("eland_result.r.aln"));
  EXPECT_EQ(ReadFile(output), once);
  ASSERT_EQ(RunTool("readconv_eland", arguments).status, 0);
  EXPECT_EQ(ReadFile(output), once + once);
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"all.aln"});
}

TEST(OutputReplacement, AFinishedRunReplacesAnOlderOutput) {
  ScratchFolder folder;
  const std::string output = folder / "regions.cod";
  WriteFile(output, std::string(100000, 'x'));
  ASSERT_EQ(RunTool("regconv_frombed", {"-i", Fixture("regions.bed"), "-o", output}).status, 0);
  EXPECT_EQ(ReadFile(output), ReadFile(Fixture("regions.cod")));
}

}  // namespace
}  // namespace korvan::tools::test
