// Bad input per reader: the run ends with exit status 1 and a message on
// standard output naming the file and line, and nothing is renamed into
// place: an older output stays as it was and no temporary file is left.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace korvan::tools::test {
namespace {

// One case per reader: the tool to run, the input's file name inside the scratch folder, its
// content, and the text that must follow the input path in the tool's output.
struct BadInput {
  const char* label;
  const char* tool;
  const char* inputName;
  std::string content;  // written as the input
  const char* message;  // expected after "INPUT"
};

// Lets gtest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const BadInput& c, std::ostream* out) { *out << c.label; }

std::string TruncatedBar() { return ReadFile(Fixture("truncated.bar")); }

const std::string kExportFewColumns = "HWI\t1\t3\t10\t100\t200\t0\t1\tACGT\thhhh\tchr1.fa\n";

class BadInputRefused : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputRefused, NamesFileAndLineAndLeavesNoOutput) {
  const BadInput& c = GetParam();
  ScratchFolder folder;
  const std::string input = folder / c.inputName;
  const std::string output = folder / "out";
  WriteFile(input, c.content);
  // A prior output is written first so the test can show that a failed run leaves it untouched.
  WriteFile(output, "older output\n");
  const ToolRun run = RunTool(c.tool, {"-i", input, "-o", output});
  EXPECT_EQ(run.status, 1);
  // The expected text is the full input path joined to the case's message, so a message such as
  // ":2: ..." only matches when the tool names both this file and the line.
  EXPECT_NE(run.output.find(input + c.message), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(output), "older output\n");
  // Exactly the input and "out" may remain; any temporary file left by the tool would make the
  // list longer.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{c.inputName, "out"}));
}

// Where a bad line follows good ones (the BED, COD, ELAND and SAM cases), the expected line number
// shows that the reader accepted the earlier lines and counted header, track and CR LF lines as
// lines.
const BadInput kBadInputs[] = {
    {"truncated_bar", "signal_bin2txt", "in.bar", TruncatedBar(), ": the file ends inside sequence 1"},
    {"text_as_bar", "signal_bin2txt", "in.bar", "chr1\t1\t2\n", ": not a BAR file"},
    {"bed_start_after_end", "regconv_frombed", "in.bed", "chr1\t0\t10\nchr1\t50\t10\n",
     ":2: the start lies after the end"},
    {"bed_start_not_a_number", "regconv_frombed", "in.bed", "track x\r\nchr1\tone\t10\r\n",
     ":2: start and end must be whole numbers"},
    {"cod_bad_strand", "regconv_tobed", "in.cod", "#id\tchr\tstart\tend\tstrand\nr1\tchr1\t1\t5\t*\n",
     ":2: the strand must be +, - or ."},
    {"cod_too_few_columns", "regconv_tobed", "in.cod", "r1\tchr1\t5\n", ":1: a COD row needs"},
    {"fasta_without_header", "fa_hardmask", "in.fa", "ACGT\n>x\nAC\n", ":1: sequence letters before"},
    {"fasta_bad_letter", "fa_hardmask", "in.fa", ">x\nACGT\nAC GT\n", ":3: the sequence holds the character ' '"},
    {"eland_bad_position", "readconv_eland", "in.txt", ">r\tACGT\tU0\t1\t0\t0\tchr1.fa\tx\tF\n",
     ":1: the position must be"},
    {"eland_bad_hit", "readconv_eland", "in.txt", ">r\tACGT\t1:0:0\tchr1.fa:100F0\n>s\tACGT\t1:0:0\tchr1.fa:12Q0\n",
     ":2: the hit \"12Q0\""},
    {"export_few_columns", "readconv_illumina", "in.txt", kExportFewColumns, ":1: an export line needs"},
    {"sam_bad_flag", "readconv_sam", "in.sam", "@SQ\tSN:chr1\tLN:100\nr1\t0\tchr1\t5\t60\t4M\t*\t0\t0\tACGT\t*\nr2\tzero\tchr1\t5\t60\t4M\t*\t0\t0\tACGT\t*\n",
     ":3: not a SAM alignment line"},
};

INSTANTIATE_TEST_SUITE_P(Readers, BadInputRefused, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.label); });

// Two failures in one test: an input that does not exist, then an output whose folder does not
// exist.
TEST(MissingFiles, AMissingInputOrOutputFolderFailsNamingIt) {
  ScratchFolder folder;
  const std::string missingInput = folder / "none.bed";
  ToolRun run = RunTool("regconv_frombed", {"-i", missingInput, "-o", folder / "out.cod"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(missingInput + ": cannot open the file"), std::string::npos) << run.output;

  const std::string unwritable = folder / "no-such-folder/out.cod";
  run = RunTool("regconv_frombed", {"-i", Fixture("regions.bed"), "-o", unwritable});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(unwritable + ": cannot write into the output's folder"), std::string::npos)
      << run.output;
  // Neither failed run may create a file in the scratch folder.
  EXPECT_TRUE(folder.Files().empty());
}

TEST(MissingFiles, AFolderThatMayNotBeWrittenFails) {
  // A process running as root ignores folder permissions, so the write would succeed and the
  // expected failure could not happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  ScratchFolder folder;
  // Leaves the owner only read and search rights, so the tool can see the folder but cannot create
  // its output there.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const ToolRun run = RunTool("regconv_frombed", {"-i", Fixture("regions.bed"), "-o", folder / "out.cod"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Permission denied"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace korvan::tools::test
