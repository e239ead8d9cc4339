// How the matrix actions read a matrix file into lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matrix/matrix_lines.h"
#include "recording_platform.h"
#include "scratch_folder.h"

namespace korvan {
namespace {

using Lines = std::vector<std::string>;

struct LinesCase {
  const char* name;
  std::string content;
  Lines lines;
};

const LinesCase kLinesCases[] = {
    {"Empty", "", {}},
    {"LastLineWithoutEnd", "1 2\n3 4", {"1 2", "3 4"}},
    {"FinalLineEndAddsNoLine", "1 2\n", {"1 2"}},
    {"CrLf", "1 2\r\n3 4\r\n", {"1 2", "3 4"}},
    {"EmptyLinesKept", "\n\r\n1\n", {"", "", "1"}},
    {"LoneCrCutsTheRest", "1 2\r3 4\n5", {"1 2", "5"}},
    {"LongLineInPiecesOf999", std::string(1000, 'x') + "\n", {std::string(999, 'x'), "x"}},
    // 999 characters fill a piece, so the line end makes an empty one.
    {"LineOfExactly999", std::string(999, 'y') + "\nz", {std::string(999, 'y'), "", "z"}},
    // CR LF is one character in the count, as a text-mode read sees it.
    {"LineOf998WithCrLf", std::string(998, 'w') + "\r\nz", {std::string(998, 'w'), "z"}},
};

class MatrixLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(MatrixLinesTest, Split) { EXPECT_EQ(SplitMatrixLines(GetParam().content), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(Contents, MatrixLinesTest, ::testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MatrixLines, ReadsTheFileAndReportsAMissingOne) {
  testing::RecordingPlatform platform;
  EXPECT_EQ(ReadMatrixLines(KORVAN_TEST_DATA "/matrix/three_positions.mat", platform),
            (Lines{"10\t0\t0\t0", "5 4 1 0", "1 1 1 1"}));
  EXPECT_TRUE(platform.calls.empty());

  testing::ScratchFolder scratch;
  EXPECT_EQ(ReadMatrixLines(scratch.path() + "none.mat", platform), std::nullopt);
  EXPECT_EQ(platform.messages, (std::vector<std::string>{"Unable to open file"}));
}

}  // namespace
}  // namespace korvan
