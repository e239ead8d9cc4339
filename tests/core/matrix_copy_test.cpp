// "Copy as sequences" and "Copy as consensus" on small matrices.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "matrix/copy_as_consensus.h"
#include "matrix/copy_as_sequences.h"
#include "recording_platform.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using Lines = std::vector<std::string>;

// Turns the sequences text into one string per line. The text must end with a newline; on empty
// text, back() has no character to read.
std::vector<std::string> SequencesOf(const Lines& matrix) {
  const std::string text = MatrixSequencesText(matrix);
  EXPECT_EQ(text.back(), '\n');
  std::vector<std::string> sequences;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) sequences.push_back(line);
  return sequences;
}

// The letters at one position, "a" count first: "a100 c100 g100 t100".
std::string CountsAt(const std::vector<std::string>& sequences, std::size_t position) {
  std::string counts;
  // Letters are counted in the order a, c, g, t, n, and letters with no sequences at that position
  // are left out. at() throws if a sequence is shorter than the position.
  for (char letter : std::string("acgtn")) {
    const auto n = std::count_if(sequences.begin(), sequences.end(),
                                 [&](const std::string& s) { return s.at(position) == letter; });
    if (n > 0) counts += (counts.empty() ? "" : " ") + std::string(1, letter) + std::to_string(n);
  }
  return counts;
}

TEST(MatrixSequences, EqualWeightsGiveFourBlocksOfAHundred) {
  // One position with equal weights gives 400 sequences in contiguous blocks of 100 each: a first,
  // then c, g and t.
  const auto sequences = SequencesOf({"1 1 1 1"});
  ASSERT_EQ(sequences.size(), 400u);
  EXPECT_EQ(sequences[0], "a");
  EXPECT_EQ(sequences[99], "a");
  EXPECT_EQ(sequences[100], "c");
  EXPECT_EQ(sequences[199], "c");
  EXPECT_EQ(sequences[200], "g");
  EXPECT_EQ(sequences[299], "g");
  EXPECT_EQ(sequences[300], "t");
  EXPECT_EQ(sequences[399], "t");
}

struct CountCase {
  const char* name;
  std::string line;
  std::string counts;
};

const CountCase kCountCases[] = {
    // Each share is rounded on its own; what is left over goes to t.
    {"RoundingLeavesTheRestToT", "1 1 1 0", "a133 c133 g133 t1"},
    // 0.029 * 400 / 0.8 is 14.499999 in single precision (14.5 in double).
    {"SinglePrecisionShares", "0.029 0.771 0 0", "a14 c386"},
    {"TabsAndCrAccepted", "0\t0\t3\t1", "g300 t100"},
    {"TooFewNumbers", "1 2 3", "n400"},
    {"WeightsSumToZero", "0 0 0 0", "n400"},
    {"HeaderLine", "A C G T", "n400"},
    {"EmptyLine", "", "n400"},
    {"InfiniteWeight", "inf 1 1 1", "n400"},
};

class MatrixSequenceCountsTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(MatrixSequenceCountsTest, LettersAtThePosition) {
  // A valid neighbour on each side shows the position does not disturb them.
  const auto sequences = SequencesOf({"1 0 0 0", GetParam().line, "0 0 0 1"});
  ASSERT_EQ(sequences.size(), 400u);
  EXPECT_EQ(CountsAt(sequences, 1), GetParam().counts);
  EXPECT_EQ(CountsAt(sequences, 0), "a400");
  EXPECT_EQ(CountsAt(sequences, 2), "t400");
}

INSTANTIATE_TEST_SUITE_P(Positions, MatrixSequenceCountsTest, ::testing::ValuesIn(kCountCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatrixSequences, EmptyMatrixGives400EmptyLines) {
  // With no positions, all 400 sequences are empty, so the text is 400 newlines.
  EXPECT_EQ(MatrixSequencesText({}), std::string(400, '\n'));
}

TEST(MatrixSequences, LongMatricesGiveFullLengthSequences) {
  // Each of the 400 sequences has one letter per matrix line, here 120 c's.
  const auto sequences = SequencesOf(Lines(120, "0 1 0 0"));
  ASSERT_EQ(sequences.size(), 400u);
  EXPECT_EQ(sequences.front(), std::string(120, 'c'));
  EXPECT_EQ(sequences.back(), std::string(120, 'c'));
}

struct ConsensusCase {
  const char* name;
  Lines matrix;
  std::string consensus;
};

const ConsensusCase kConsensusCases[] = {
    // 0.5 is not more than 0.4 + 0.1; 0.25 is not more than 0.45.
    {"ClearBorderlineAndFlat", {"10 0 0 0", "5 4 1 0", "1 1 1 1"}, "AXX"},
    {"EachLetter", {"0 9 1 0", "0 0 1 0", "1 0 0 3"}, "CGT"},
    {"TwoEqualLargest", {"2 2 0 0", "0 0 3 3"}, "XX"},
    // Single-precision frequencies compared in double precision: all-double
    // arithmetic would give X for the first and A for the second.
    {"SinglePrecisionFrequencies", {"11 9 0 0", "23 18 5 4"}, "AX"},
    {"NotFourNumbers", {"1 2 3", "A C G T", "10,0,0,0", ""}, "XXXX"},
    {"WeightsSumToZero", {"0 0 0 0", "1 -1 0 0"}, "XX"},
    {"NotFinite", {"inf 0 0 0", "nan 1 1 1"}, "XX"},
    {"NumberForms", {"+10 0 0 0", ".5 0 0 0", "1e1\t0\t0\t0", "10 0 0 0 trailing text"}, "AAAA"},
    {"NoLines", {}, ""},
};

class MatrixConsensusTest : public ::testing::TestWithParam<ConsensusCase> {};

// Consensus gives one letter per matrix line: A, C, G or T, or X when no letter is clear or the
// line is not four finite numbers summing to a non-zero value.
TEST_P(MatrixConsensusTest, Letters) {
  EXPECT_EQ(MatrixConsensusText(GetParam().matrix), GetParam().consensus);
}

INSTANTIATE_TEST_SUITE_P(Matrices, MatrixConsensusTest, ::testing::ValuesIn(kConsensusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatrixCopy, ActionsPutTheirTextOnTheClipboard) {
  // This file holds the three lines of the ClearBorderlineAndFlat case, so the consensus is AXX.
  // Every one of the 400 sequence lines is three letters plus a newline, 1600 characters in all.
  // The first lines are "aaa" because a comes first at every position.
  const std::string path = KORVAN_TEST_DATA "/matrix/three_positions.mat";
  testing::RecordingPlatform platform;
  EXPECT_TRUE(CopyMatrixAsConsensus(path, platform));
  EXPECT_EQ(platform.clipboard, "AXX");
  EXPECT_TRUE(CopyMatrixAsSequences(path, platform));
  EXPECT_EQ(platform.clipboard.substr(0, 8), "aaa\naaa\n");
  EXPECT_EQ(platform.clipboard.size(), 400u * 4);
  EXPECT_TRUE(platform.messages.empty());
}

TEST(MatrixCopy, MissingFileIsReportedAndNothingCopied) {
  testing::ScratchFolder scratch;
  testing::RecordingPlatform platform;
  EXPECT_FALSE(CopyMatrixAsConsensus(scratch.path() + "none.mat", platform));
  EXPECT_FALSE(CopyMatrixAsSequences(scratch.path() + "none.mat", platform));
  // Both actions return false and record only their message, with no clipboard call.
  EXPECT_EQ(platform.calls, (std::vector<std::string>{"message: Unable to open file",
                                                      "message: Unable to open file"}));
}

}  // namespace
}  // namespace korvan
