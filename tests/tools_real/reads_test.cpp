// Reads to signal and back along it: reads_to_signal's three BAR files and
// reads_shift_signal's shifted one, byte for byte against fixtures written
// by hand from the BAR layout.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

struct SignalCase {
  const char* label;
  const char* aln;  // fixture; the expected files are ALN.bar, ALN.bar_F.bar, ALN.bar_R.bar
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.label; }

class ReadsToSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(ReadsToSignal, WritesTheReadBarAndOneBarPerStrand) {
  const SignalCase& c = GetParam();
  ScratchFolder folder;
  const std::string signal = folder / "S.bar";
  const ToolRun run = RunTool("reads_to_signal", {"-i", Fixture(c.aln), "-o", signal});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string expected = Fixture(c.aln) + ".bar";
  EXPECT_EQ(ReadFile(signal), ReadFile(expected));
  EXPECT_EQ(ReadFile(signal + "_F.bar"), ReadFile(expected + "_F.bar"));
  EXPECT_EQ(ReadFile(signal + "_R.bar"), ReadFile(expected + "_R.bar"));
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"S.bar", "S.bar_F.bar", "S.bar_R.bar"}));
}

const SignalCase kSignals[] = {
    // Two reads on one 5' end, reads on both strands of two chromosomes.
    {"reads_counted_per_five_prime_end", "reads_signal.aln"},
    // The count column adds up instead of the reads.
    {"count_column_summed", "reads_counts.aln"},
};

INSTANTIATE_TEST_SUITE_P(Tools, ReadsToSignal, ::testing::ValuesIn(kSignals),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ReadsShiftSignal, MovesStrandsApartMergesMeetingReadsAndDropsThoseBeforeTheStart) {
  // chr1: two forward reads at 100 and a reverse one at 110 meet at 105;
  // chr2: the reverse read at 3 moves before position 1.
  ScratchFolder folder;
  const std::string input = folder / "S.bar";
  WriteFile(input, ReadFile(Fixture("reads_signal.aln.bar")));
  const ToolRun run = RunTool("reads_shift_signal", {"-i", input, "-s", "5"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(input + "_C.bar"), ReadFile(Fixture("reads_signal.s5.bar")));
}

TEST(ReadsShiftSignal, ShiftingBackRestoresTheReads) {
  // Nothing in the fixture falls off when moved apart, so moving back gives it again.
  ScratchFolder folder;
  const std::string input = folder / "S.bar";
  WriteFile(input, ReadFile(Fixture("reads_counts.aln.bar")));
  ASSERT_EQ(RunTool("reads_shift_signal", {"-i", input, "-s", "-2"}).status, 0);
  const std::string moved = folder / "moved.bar";
  WriteFile(moved, ReadFile(input + "_C.bar"));
  ASSERT_EQ(RunTool("reads_shift_signal", {"-i", moved, "-s", "2"}).status, 0);
  EXPECT_EQ(ReadFile(moved + "_C.bar"), ReadFile(Fixture("reads_counts.aln.bar")));
}

TEST(ReadsShiftSignal, RefusesABarWithoutStrandsNamingIt) {
  ScratchFolder folder;
  const std::string input = folder / "plain.bar";
  WriteFile(input, ReadFile(Fixture("reads_signal.aln.bar_F.bar")));
  const ToolRun run = RunTool("reads_shift_signal", {"-i", input, "-s", "5"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(input + ": holds no sequences tagged with a strand"), std::string::npos)
      << run.output;
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"plain.bar"}));
}

}  // namespace
}  // namespace korvan::tools::test
