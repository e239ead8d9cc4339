// "Change Strand": lines and fields reversed, the file rewritten in place.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "matrix/change_strand.h"
#include "matrix/matrix_lines.h"
#include "recording_platform.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

// One rewrite case: a test name, the file content before ChangeStrand, and the expected content
// after it.
struct StrandCase {
  const char* name;
  std::string before;
  std::string after;
};

// Line order is reversed, and so are the fields within each line. Fields are split on runs of
// blanks or tabs and joined with single blanks, and each output line ends with "\n". A line with
// one field gets a blank before it.
const StrandCase kStrandCases[] = {
    {"TwoLines", "1 2 3 4\n5 6 7 8\n", "8 7 6 5\n4 3 2 1\n"},
    {"TabIsABlank", "1\t2\n", "2 1\n"},
    {"LastLineWithoutEnd", "1 2\n3 4", "4 3\n2 1\n"},
    {"SingleFieldGetsLeadingBlank", "7\n", " 7\n"},
    {"EmptyLineBecomesABlank", "1 2\n\n", " \n2 1\n"},
    {"RunsOfBlanksCollapse", "1  \t 2\n", "2 1\n"},
    // A trailing blank makes an empty first field; a leading one an empty last.
    {"TrailingBlank", "1 2 \n", " 2 1\n"},
    {"LeadingBlank", " 1 2\n", "2 1 \n"},
    {"CrLfWrittenAsLf", "0.1 0.9\r\n", "0.9 0.1\n"},
    {"PercentIsPlainText", "%s %d\n", "%d %s\n"},
    {"EmptyFileStaysEmpty", "", ""},
};

class MatrixChangeStrandTest : public ::testing::TestWithParam<StrandCase> {};

TEST_P(MatrixChangeStrandTest, RewritesTheFile) {
  testing::ScratchFolder scratch;
  const std::string path = scratch.Write("m.mat", GetParam().before);
  testing::RecordingPlatform platform;
  // A successful rewrite returns true and records no platform call.
  EXPECT_TRUE(ChangeStrand(path, platform));
  EXPECT_EQ(testing::ReadFile(path), GetParam().after);
  EXPECT_TRUE(platform.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, MatrixChangeStrandTest, ::testing::ValuesIn(kStrandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatrixChangeStrand, TwiceGivesTheMatrixBack) {
  testing::ScratchFolder scratch;
  const std::string path = scratch.Write("m.mat", "1 2 3 4\n5 6 7 8\n");
  testing::RecordingPlatform platform;
  ChangeStrand(path, platform);
  // For this input, reversing twice gives the original back. Cases such as a single field or tabs
  // would not round-trip, because blanks are added or normalised.
  ChangeStrand(path, platform);
  EXPECT_EQ(testing::ReadFile(path), "1 2 3 4\n5 6 7 8\n");
}

TEST(MatrixChangeStrand, ReadOnlyMatrixKeepsItsContentSilently) {
  testing::ScratchFolder scratch;
  const std::string path = scratch.Write("m.mat", "1 2 3 4\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);  // read-only even for root, as the writer sees it
  testing::RecordingPlatform platform;
  // The write fails, so the call returns false. The file keeps its content, and no message is
  // recorded.
  EXPECT_FALSE(ChangeStrand(path, platform));
  EXPECT_EQ(testing::ReadFile(path), "1 2 3 4\n");
  EXPECT_TRUE(platform.calls.empty());
}

TEST(MatrixChangeStrand, MissingFileIsReportedAndNotCreated) {
  testing::ScratchFolder scratch;
  const std::string path = scratch.path() + "none.mat";
  testing::RecordingPlatform platform;
  // A missing file returns false, shows "Unable to open file", and no file is created at that
  // path.
  EXPECT_FALSE(ChangeStrand(path, platform));
  EXPECT_EQ(platform.messages, (std::vector<std::string>{"Unable to open file"}));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace korvan
